/*
 * Puts the CT-e component behind the interface the shared transport desk works with, and copies a
 * CT-e row under a new number. MesaCTe hands its base class an adapter that keeps no state but a
 * reference to the component, so a step sees what the step before left there. The document in hand
 * is the one at index 0: the list is cleared and one document filled or loaded before it is
 * signed, sent or read. Duplicar leaves the component alone and works on the tables in one
 * transaction.
 */
#include "invoicing/transport/mesa_cte.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/impressao_transporte.h"
#include "shell/funcoes_sql.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace transportdesk {

namespace {

class AdaptadorCTe : public ComponenteTransporte {
public:
    explicit AdaptadorCTe(RIDOzCTe& c) : m_c(c) {}
    void Limpar() override { m_c.Conhecimentos().Clear(); }
    QString Preencher(QSqlDatabase db, int numero, const EmitenteTransporte& e) override
    {
        // The row is read before Add(), so an unknown number returns its message with the
        // component's list untouched. Otherwise the text is that of PreencherCTe: empty when the
        // document was filled, a refusal when not.
        const std::optional<DadosCTe> d = LerDadosCTe(db, numero);
        if (!d) return QStringLiteral("CT-e %1 não encontrado.").arg(numero);
        return PreencherCTe(*d, e, m_c.Conhecimentos().Add().CTe());
    }
    void AssinarEValidar() override
    {
        // The signature comes first because the schema of a CT-e requires the signature element:
        // validated unsigned, the document would fail.
        item().Assinar();
        item().Validar();
    }
    QByteArray Assinado() override { return item().XMLAssinado(); }
    bool Carregar(const QByteArray& xml) override
    {
        // An XML that loads but leaves the list with none or several documents is refused, since
        // item() looks at index 0 alone.
        return m_c.Conhecimentos().LoadFromString(xml) && m_c.Conhecimentos().Count() == 1;
    }
    QString Chave() const override { return item().NumID(); }
    int Serie() const override { return item().CTe().ide.serie; }
    bool Processado() const override
    {
        // The count is tested first, so the short circuit keeps item() from indexing an empty
        // list. A processed mark without a protocol number does not count as processed.
        return m_c.Conhecimentos().Count() == 1 && item().Processado() && !item().CTe().procCTe.nProt.trimmed().isEmpty();
    }
    RespostaTransporte Resposta() const override
    {
        Conhecimento& k = item();
        RespostaTransporte r;
        r.cStat = k.cStat();
        r.xMotivo = k.Msg().trimmed();
        r.chave = k.NumID();
        r.protocolo = k.CTe().procCTe.nProt.trimmed();
        // The synchronous reception gives no separate receipt, so the protocol fills both fields.
        r.recibo = r.protocolo;
        r.xml = k.XMLOriginal();
        // The name goes without its folder; a document that has no file name yet takes the one the
        // component computes.
        r.nomeArquivo = QFileInfo(k.NomeArq).fileName();
        if (r.nomeArquivo.isEmpty()) r.nomeArquivo = k.CalcularNomeArquivo();
        return r;
    }
    void Consultar() override
    {
        TCTeConsulta& q = m_c.WebServices().Consulta();
        // The key has to be set before Executar. The answer stays in this same service object,
        // where cStatConsulta() and Consultada() read it afterwards.
        q.CTeChave = item().NumID();
        q.Executar();
    }
    int cStatConsulta() const override { return m_c.WebServices().Consulta().cStat; }
    void Enviar(int numero) override { m_c.Enviar(QString::number(numero)); }
    int cStatEnvio() const override { return m_c.WebServices().Enviar().cStat; }
    QString MotivoEnvio() const override { return m_c.WebServices().Enviar().xMotivo; }
    void FecharPendente(const QString& chave) override { m_c.FecharPendente(chave); }
    SituacaoConsultada Consultada() const override
    {
        const TCTeConsulta& q = m_c.WebServices().Consulta();
        SituacaoConsultada s;
        s.chave = q.CTeChave;
        s.protocolo = q.Protocolo.trimmed();
        s.recebimento = q.DhRecbto;
        s.cStat = q.cStat;
        s.motivo = q.XMotivo.trimmed();
        return s;
    }
    QString SalvarPDF(const QString& pasta) override
    {
        return GravarDACTePDF(item().CTe(), pasta);
    }
    std::pair<int, QString> StatusServico() override
    {
        auto& s = m_c.WebServices().StatusServico();
        s.Executar();
        return {s.cStat, s.Msg()};
    }

private:
    Conhecimento& item() const { return m_c.Conhecimentos()[0]; }
    RIDOzCTe& m_c;
};

TextosMesa textosCTe()
{
    // The texts are matched to the fields of TextosMesa by position alone: two of them swapped
    // would still compile and show the wrong message.
    return {QStringLiteral("Ocorreu o Seguinte Erro na Transmissão do CTE: "), QStringLiteral("Ocorreu o seguinte erro Ao Gerar Cte "),
            QStringLiteral("CTe Gerado com Sucesso!"), QStringLiteral("CTE Transmitido com Sucesso"),
            QStringLiteral("CTE Denegado, Este CTE não poderá ser impresso  nem Cancelado"),
            QStringLiteral("Este CTE já Havia Sido Transmitido, Dados Atualizados Com sucesso!")};
}

}  // namespace

// The adapter and m_cte refer to the same component, which the caller owns and must keep alive as
// long as the desk.
MesaCTe::MesaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente)
    : MesaTransporte(db, diario, DescritorCTe(), std::make_unique<AdaptadorCTe>(cte), std::move(emitente), textosCTe()), m_cte(cte)
{
}

int MesaCTe::Duplicar(int numero)
{
    // every column but the number and what belongs to the source's own life with the authority
    static const QStringList kFora = {QStringLiteral("numero"), QStringLiteral("chave_cte"), QStringLiteral("status"),
                                      QStringLiteral("recibo_cte"), QStringLiteral("protocolo_cte"),
                                      QStringLiteral("protocolo_cancelamento_cte"), QStringLiteral("arquivo_transmitido"),
                                      QStringLiteral("arquivo_gerado"), QStringLiteral("arquivo_cancelado"),
                                      QStringLiteral("cancelado"), QStringLiteral("cstat"), QStringLiteral("nome_arquivo")};
    QSqlQuery c(m_db);
    // The columns come from the catalogue, so a column added to the table later is copied too
    // unless kFora names it.
    funcoes::Executa(c, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                       "AND table_name = 'cte' ORDER BY ordinal_position"));
    QStringList colunas;
    while (c.next())
        if (!kFora.contains(c.value(0).toString().toLower())) colunas << c.value(0).toString();
    const QString lista = colunas.join(QStringLiteral(", "));
    int novo = 0;
    funcoes::EmTransacao(m_db, [&] {
        // %1 stands twice and arg() replaces both, which keeps the target and source columns in
        // the same order. The number is left out of the list, so the table gives the new one and
        // RETURNING hands it back.
        novo = funcoes::ValorSQL(QStringLiteral("INSERT INTO cte (%1) SELECT %1 FROM cte WHERE numero = :pNum RETURNING numero").arg(lista),
                                 {{QStringLiteral(":pNum"), numero}}, m_db)
                   .toInt();
        struct Filha {
            const char* tabela;
            const char* colunas;
        };
        // Child rows are tied to the document by numero: :pNovo replaces it and the listed columns
        // are copied as they are. ORDER BY codigo inserts them in the source's order.
        for (const Filha& f : {Filha{"cte_notas_referenciadas", "nfe_referenciada, loja"}, Filha{"cte_componentes", "componente, valor, loja"},
                               Filha{"cte_unidades", "un, tipo_medida, qtd, loja"}})
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, %2) SELECT :pNovo, %2 FROM %1 WHERE numero = :pNum ORDER BY codigo")
                                    .arg(QLatin1String(f.tabela), QLatin1String(f.colunas)),
                                {{QStringLiteral(":pNovo"), novo}, {QStringLiteral(":pNum"), numero}}, m_db);
        // The status was left out of the copy, so it is set here, inside the same transaction: the
        // copy is not seen by others before it has one.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE cte SET status = :pStatus WHERE numero = :pNovo"),
                            {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNovo"), novo}}, m_db);
    });
    return novo;
}

}  // namespace transportdesk
