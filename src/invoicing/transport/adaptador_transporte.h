#pragma once
// What the two transport desks' adaptors (CT-e, MDF-e) share over their components: the list of one
// document, its signing, loading, key, series, answer, status service and pending entries. `Tipos`
// names the kind's component (`Componente`) and document (`Documento`) and reaches what each spells
// its own way: the component's list (`Lista`), the document's series (`Serie`) and protocol
// (`Protocolo`). Each kind's adaptor adds the filling, the sending, the consultation and the print.

#include "invoicing/transport/gerencia_transporte.h"

#include <QFileInfo>

namespace transportdesk {

template <class Tipos>
class AdaptadorTransporte : public ComponenteTransporte {
public:
    using TComponente = typename Tipos::Componente;
    using TDocumento = typename Tipos::Documento;

    explicit AdaptadorTransporte(TComponente& c) : m_c(c) {}
    void Limpar() override { Tipos::Lista(m_c).Clear(); }
    void AssinarEValidar() override
    {
        item().Assinar();
        item().Validar();
    }
    QByteArray Assinado() override { return item().XMLAssinado(); }
    bool Carregar(const QByteArray& xml) override { return Tipos::Lista(m_c).LoadFromString(xml) && Tipos::Lista(m_c).Count() == 1; }
    QString Chave() const override { return item().NumID(); }
    int Serie() const override { return Tipos::Serie(item()); }
    bool Processado() const override
    {
        return Tipos::Lista(m_c).Count() == 1 && item().Processado() && !Tipos::Protocolo(item()).trimmed().isEmpty();
    }
    // The receipt is the protocol; a kind whose send has a receipt of its own gives it.
    RespostaTransporte Resposta() const override
    {
        TDocumento& d = item();
        RespostaTransporte r;
        r.cStat = d.cStat();
        r.xMotivo = d.Msg().trimmed();
        r.chave = d.NumID();
        r.protocolo = Tipos::Protocolo(d).trimmed();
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
    TDocumento& item() const { return Tipos::Lista(m_c)[0]; }
    TComponente& m_c;
};

}  // namespace transportdesk
