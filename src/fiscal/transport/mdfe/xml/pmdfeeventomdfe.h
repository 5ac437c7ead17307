#pragma once
// The MDF-e events (units pmdfeEventoMDFe, pmdfeEnvEventoMDFe, pmdfeRetEnvEventoMDFe): the event model,
// the writer of one eventoMDFe (its seven detail kinds declared as rows of one table), and the reader
// of an answer (retEventoMDFe, retEnvEvento), a signed event (eventoMDFe) or both (procEventoMDFe).
//
// The Id is "ID" + the event code + the key + the sequence (two digits up to 99, three from 100). An
// issuer's CPF carried in a 14-digit field is written as CPF for a manifest of the series 910-969 (the
// series of issuers without CNPJ). dhEvento carries the offset of the writer's own TTimeZoneConf.

#include "fiscal/framework/eventodfe.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/signature.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QString>

#include <memory>

namespace mdfe {

// The answer to one event, with the key of its MDF-e.
class TRetInfEvento : public TRetInfEventoDFe {
public:
    QString chMDFe;
    QVR_NFE_ASSIGN(TRetInfEvento)
};

class TInfDocCollectionItem {
public:
    int cMunDescarga = 0;
    QString xMunDescarga;
    QString chNFe;
    QVR_NFE_ASSIGN(TInfDocCollectionItem)
};

class TInfViagens {
public:
    int qtdViagens = 0;
    int nroViagem = 0;
    QVR_NFE_ASSIGN(TInfViagens)
};

class TDetEvento {
public:
    QString descEvento;
    QString nProt;
    TDateTime dtEnc;
    int cUF = 0;
    int cMun = 0;
    QString xJust;
    QString xNome;
    QString CPF;
    int cMunCarrega = 0;
    QString xMunCarrega;
    TMDFeLista<TInfDocCollectionItem> infDoc;
    TInfViagens infViagens;
    TMDFeLista<TinfPagCollectionItem> infPag;
    QVR_NFE_ASSIGN(TDetEvento)
};

class TInfEvento : public TInfEventoDFe<TDetEvento> {
public:
    QString CNPJCPF;
    QString chMDFe;

    // The stored code, or the state of the key when none is stored.
    int getcOrgao() const;
    QString DescEvento() const;
    QVR_NFE_ASSIGN(TInfEvento)
};

using TInfEventoCollectionItem = TInfEventoDFeItem<TInfEvento, TRetInfEvento>;

// The event Id: "ID" + code + key digits + the sequence (two digits to 99, three from 100).
QString IdEventoMDFe(const QString &tipoEvento, const QString &chave, int nSeqEvento);
// The issuer's digits as the event writes them: a CPF carried in 14 digits for series 910-969.
QString DocumentoEmitenteEvento(const QString &cnpjcpf, const QString &chave);

class TEventoMDFe : public TEventoDFe<TMDFeLista<TInfEventoCollectionItem>> {
public:
    // Writes the first event of Evento as one eventoMDFe; true when no alert arose. No event is an
    // alert and no text.
    bool GerarXML();
};

using TRetInfEventoCollectionItem = TRetInfEventoDFeItem<TRetInfEvento>;

class TRetEventoMDFe : public TRetEventoDFe<TInfEvento, TMDFeLista<TRetInfEventoCollectionItem>> {
public:
    // Reads Leitor().Arquivo(): true when an event or an answer was read; false when neither is there
    // or the text is not one well-formed document (Erro() says why).
    bool LerXml();
};

} // namespace mdfe
