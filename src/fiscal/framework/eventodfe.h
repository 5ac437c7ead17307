#pragma once
// What the event models of the document kinds (CT-e, MDF-e) share: what one event says, the
// authority's answer to it, the item of an event and of an answer, and the two ends of an event, the writer's
// (TEventoDFe: the events, the generator and the issuer's time zone) and the reader's
// (TRetEventoDFe: the answer's header and items, the event read back and its signature). Each kind
// keeps its own detail groups, the key's field name and its writer and reader of the XML: a kind's
// class derives from these or names them with its own types.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>

// The answer to one event (infEvento of a retEvento), but the document's key, whose field each kind
// names (chCTe, chMDFe).
class TRetInfEventoDFe {
public:
    QString Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TpcnTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    TDateTime dhRegEvento;
    QString nProt;
    QString XML;
    QString NomeArquivo;
};

// What one event says, but the author's document and the document's key, whose fields each kind
// names (CNPJ and chCTe, CNPJCPF and chMDFe); `TDetalhe` the kind's detail groups.
template <class TDetalhe>
class TInfEventoDFe {
public:
    QString Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cOrgao = 0;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetalhe detEvento;

    // The six-digit code of tpEvento; empty for a kind without one.
    QString TipoEvento() const
    {
        const QString s = TpEventoToStr(tpEvento);
        return s == QLatin1String("-99999") ? QString() : s;
    }
};

// The end of one event's XML, the same for every kind: its detail and information groups closed,
// then its signature when it has one (indented as the event is), then the kind's root (`raiz`,
// "evento" of the NF-e, "eventoCTe", "eventoMDFe") closed.
inline void FecharEventoDFe(TGerador &g, TSignature &assinatura, const QString &raiz)
{
    g.wGrupo(QStringLiteral("/detEvento"));
    g.wGrupo(QStringLiteral("/infEvento"));
    if (!assinatura.URI.isEmpty()) {
        assinatura.Gerador().Opcoes().IdentarXML = g.Opcoes().IdentarXML;
        assinatura.GerarXML();
        g.wTexto(assinatura.Gerador().ArquivoFormatoXML());
    }
    g.wGrupo(QLatin1Char('/') + raiz);
}

// One event to send: what it says, its signature and the answer it got.
template <class TInfEvento, class TRetInfEvento>
class TInfEventoDFeItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    void Assign(const TInfEventoDFeItem &o)
    {
        InfEvento.Assign(o.InfEvento);
        signature.Assign(o.signature);
        RetInfEvento.Assign(o.RetInfEvento);
    }
};

// One answer of a batch of events.
template <class TRetInfEvento>
class TRetInfEventoDFeItem {
public:
    TRetInfEvento RetInfEvento;
    void Assign(const TRetInfEventoDFeItem &o) { RetInfEvento.Assign(o.RetInfEvento); }
};

// The writer's side of an event: `TListaEventos` the kind's list of event items.
template <class TListaEventos>
class TEventoDFe {
public:
    TEventoDFe() : FGerador(std::make_unique<TGerador>()) {}
    ~TEventoDFe() = default;
    TEventoDFe(const TEventoDFe &) = delete;
    TEventoDFe &operator=(const TEventoDFe &) = delete;

    TGerador &Gerador() { return *FGerador; }
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }

    qint64 idLote = 0;
    TListaEventos Evento;
    QString Versao;

protected:
    std::unique_ptr<TGerador> FGerador;
    TTimeZoneConf FTimeZoneConf;
};

// The reader's side of an event: the answer's header, its items (`TListaRetornos`), the event read
// back (`TInfEvento`) and its signature. Erro() says why the kind's reader read nothing.
template <class TInfEvento, class TListaRetornos>
class TRetEventoDFe {
public:
    TRetEventoDFe() : FLeitor(std::make_unique<TLeitor>()) {}
    ~TRetEventoDFe() = default;
    TRetEventoDFe(const TRetEventoDFe &) = delete;
    TRetEventoDFe &operator=(const TRetEventoDFe &) = delete;

    TLeitor &Leitor() { return *FLeitor; }

    qint64 idLote = 0;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    int cOrgao = 0;
    QString xMotivo;
    TListaRetornos retEvento;
    TInfEvento InfEvento;
    QString XML;
    TSignature signature;

    const QString &Erro() const { return FErro; }

protected:
    std::unique_ptr<TLeitor> FLeitor;
    QString FErro;
};
