#pragma once
// What the two transport desks' adaptors (CT-e, MDF-e) share over their components: the list of one
// document, its signing, loading, key, answer, status service and pending entries, over the kind's
// component (`TComponente`) and its list of documents (`TLista`). Each kind's adaptor adds the
// document's series and protocol, the filling, the sending, the consultation and the print.

#include "invoicing/transport/gerencia_transporte.h"

#include <QFileInfo>

#include <type_traits>
#include <utility>

namespace transportdesk {

template <class TComponente, class TLista>
class AdaptadorTransporte : public ComponenteTransporte {
public:
    using TDocumento = std::remove_reference_t<decltype(std::declval<TLista&>()[0])>;

    // `documentos`: the component's own list, which lives as long as it does.
    AdaptadorTransporte(TComponente& c, TLista& documentos) : m_c(c), m_lista(documentos) {}
    void Limpar() override { m_lista.Clear(); }
    void AssinarEValidar() override
    {
        item().Assinar();
        item().Validar();
    }
    QByteArray Assinado() override { return item().XMLAssinado(); }
    bool Carregar(const QByteArray& xml) override { return m_lista.LoadFromString(xml) && m_lista.Count() == 1; }
    QString Chave() const override { return item().NumID(); }
    bool Processado() const override
    {
        return m_lista.Count() == 1 && item().Processado() && !Protocolo().trimmed().isEmpty();
    }
    // The receipt is the protocol; a kind whose send has a receipt of its own gives it.
    RespostaTransporte Resposta() const override
    {
        TDocumento& d = item();
        RespostaTransporte r;
        r.cStat = d.cStat();
        r.xMotivo = d.Msg().trimmed();
        r.chave = d.NumID();
        r.protocolo = Protocolo().trimmed();
        r.recibo = r.protocolo;
        r.xml = d.XMLOriginal();
        r.nomeArquivo = QFileInfo(d.NomeArq).fileName();
        if (r.nomeArquivo.isEmpty()) r.nomeArquivo = d.CalcularNomeArquivo();
        return r;
    }
    int cStatConsulta() const override { return m_c.WebServices().Consulta().cStat; }
    void FecharPendente(const QString& chave) override { m_c.FecharPendente(chave); }
    RIDOzDFe& Componente() override { return m_c; }
    std::pair<int, QString> StatusServico() override
    {
        auto& s = m_c.WebServices().StatusServico();
        s.Executar();
        return {s.cStat, s.Msg()};
    }

protected:
    // The answer of the last consultation `q` of the key `chave` as the situation window shows it.
    template <class TConsulta>
    static SituacaoConsultada SituacaoDe(const TConsulta& q, const QString& chave)
    {
        SituacaoConsultada s;
        s.chave = chave;
        s.protocolo = q.Protocolo.trimmed();
        s.cStat = q.cStat;
        s.motivo = q.XMotivo.trimmed();
        return s;
    }
    // The loaded document's protocol (its procCTe, procMDFe).
    virtual QString Protocolo() const = 0;
    TDocumento& item() const { return m_lista[0]; }
    TComponente& m_c;
    TLista& m_lista;
};

}  // namespace transportdesk
