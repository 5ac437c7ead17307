#pragma once
// The CT-e events: the event model, the writer of one eventoCTe (its eleven detail kinds declared as
// rows of one table) and the reader of an answer (retEventoCTe), a signed event (eventoCTe) or both
// (procEventoCTe).
//
// The Id is "ID" + the event code + the key + the sequence (two digits in layouts 2.00 and 3.00,
// three from 4.00). Every date-time of an event carries the offset of the issuer's state (the state
// of the key) by the writer's own TTimeZoneConf: the moment of an EPEC is the issuer's, whatever
// authority receives it.

#include "fiscal/framework/eventodfe.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/signature.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QString>

#include <memory>

namespace cte {

// The answer to one event, with the key of its CT-e.
class TRetInfEvento : public TRetInfEventoDFe {
public:
    QString chCTe;
    QVR_NFE_ASSIGN(TRetInfEvento)
};

class TInfCorrecaoCollectionItem {
public:
    QString grupoAlterado;
    QString campoAlterado;
    QString valorAlterado;
    int nroItemAlterado = 0;
    QVR_NFE_ASSIGN(TInfCorrecaoCollectionItem)
};

class TInfEspecieEventoItem {
public:
    TEspecie tpEspecie = teNumerario;
    Currency vEspecie;
    QVR_NFE_ASSIGN(TInfEspecieEventoItem)
};

class TInfRemDest {
public:
    QString CNPJCPF;
    QString IE;
    QString UF;
    QString xNome;
    QVR_NFE_ASSIGN(TInfRemDest)
};

class TInfGTVCollectionItem {
public:
    QString nDoc;
    QString id;
    QString serie;
    QString subserie;
    TDateTime dEmi;
    int nDV = 0;
    Decimal qCarga;
    TCTeLista<TInfEspecieEventoItem> infEspecie;
    TInfRemDest rem;
    TInfRemDest dest;
    QString placa;
    QString UF;
    QString RNTRC;
    QVR_NFE_ASSIGN(TInfGTVCollectionItem)
};

class TInfEntregaCollectionItem {
public:
    QString chNFe;
    QVR_NFE_ASSIGN(TInfEntregaCollectionItem)
};

// The fixed conditions of use of the correction letter.
extern const QString kCondicaoUsoCCeCTe;

class TDetEvento {
public:
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xOBS;
    Currency vICMS;
    Currency vICMSST;
    Currency vTPrest;
    Currency vCarga;
    TpcteTomador toma = tmRemetente;
    QString UF;
    QString CNPJCPF;
    QString IE;
    TpcteModal modal = mdRodoviario;
    QString UFIni;
    QString UFFim;
    TpcteTipoCTe tpCTe = tcNormal;
    TDateTime dhEmi;
    QString xRegistro;
    QString nDoc;
    TCTeLista<TInfCorrecaoCollectionItem> infCorrecao;
    TCTeLista<TInfGTVCollectionItem> infGTV;
    TDateTime dhEntrega;
    QString xNome;
    Decimal latitude;
    Decimal longitude;
    QString hashEntrega;
    TDateTime dhHashEntrega;
    TCTeLista<TInfEntregaCollectionItem> infEntrega;
    QString nProtCE;
    TDateTime dhTentativaEntrega;
    int nTentativa = 0;
    TtpMotivo tpMotivo = tmNaoEncontrado;
    QString xJustMotivo;
    QString hashTentativaEntrega;
    TDateTime dhHashTentativaEntrega;
    QString nProtIE;

    // Whatever is given, the fixed text of the correction letter.
    void SetxCondUso(const QString &) { FxCondUso = kCondicaoUsoCCeCTe; }
    const QString &xCondUso() const { return FxCondUso; }
    QVR_NFE_ASSIGN(TDetEvento)

private:
    QString FxCondUso;
};

class TInfEvento : public TInfEventoDFe<TDetEvento> {
public:
    QString CNPJ; // CNPJ or CPF of the author
    QString chCTe;

    // The stored code, or the state of the key when none is stored; an EPEC goes to the
    // contingency authority of the key's state.
    int getcOrgao() const;
    QString DescEvento() const;
    QVR_NFE_ASSIGN(TInfEvento)
};

using TInfEventoCollectionItem = TInfEventoDFeItem<TInfEvento, TRetInfEvento>;

// The event Id: "ID" + code + key digits + the sequence (two digits before 4.00, three from it).
QString IdEventoCTe(const QString &tipoEvento, const QString &chave, int nSeqEvento, TVersaoCTe versao);
// The detail schema of a kind (schErro for a kind without a detail group) and its element name.
TSchemaCTe EsquemaDoEventoCTe(TpcnTpEvento tipo);
QString ElementoDoEventoCTe(TpcnTpEvento tipo);

class TEventoCTe : public TEventoDFe<TCTeLista<TInfEventoCollectionItem>> {
public:
    QString XML;
    TVersaoCTe VersaoDF = TVersaoCTe::ve400;
    bool ValidarInscricoes = false;

    // Writes the event at `indice` of Evento as one eventoCTe (the first by default); true when no
    // alert arose. No event is an alert and no text.
    bool GerarXML(int indice = 0);
};

using TRetInfEventoCollectionItem = TRetInfEventoDFeItem<TRetInfEvento>;

class TRetEventoCTe : public TRetEventoDFe<TInfEvento, TCTeLista<TRetInfEventoCollectionItem>> {
public:
    // Reads Leitor().Arquivo(): true when an event or an answer was read; false when neither is there
    // or the text is not one well-formed document (Erro() says why).
    bool LerXml();
};

} // namespace cte
