#include "finance/payables/manutencao_pagar.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ManutencaoPagar {

const QString kLinhaAlterada = QStringLiteral(
    "Esta conta foi alterada ou paga em outra estação desde que foi listada. A lista foi atualizada; confira e "
    "altere novamente.");
const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado!");

namespace {

struct ColunaPagar {
    const char* nome;
    bool pagamento;  // "Pago", "Data Pagto", "Valor Pago": only with HABILITAR_PAGAMENTO_MCP
};
const ColunaPagar kColunasPagar[] = {
    {"codigo_fornecedor", false}, {"documento", false}, {"abc", false},       {"possui_nota", false},
    {"emissao", false},           {"vencimento", false}, {"valor", false},    {"pago", true},
    {"data_pagto", true},         {"valor_pago", true},  {"historico", false}, {"codigo_despesa", false}};

const ColunaPagar* colunaPagar(const QString& nome)
{
    for (const auto& c : kColunasPagar)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The name column written beside a code, and the registry it comes from.
struct NomeDoCodigoPagar {
    const char* coluna;
    const char* nome;
    const char* tabela;
};
const NomeDoCodigoPagar kNomesPagar[] = {{"codigo_fornecedor", "nome_fornecedor", "fornecedores"},
                                         {"codigo_despesa", "nome_despesa", "despesas"}};

}  // namespace

QString SqlPeriodo()
{
    return QStringLiteral("SELECT md5(pagar::text) AS versao_linha, * FROM pagar WHERE vencimento BETWEEN :Ini AND :Ate "
                          "OR lancamento = :pNovo ORDER BY lancamento");
}

QString SqlFornecedor()
{
    return QStringLiteral("SELECT md5(pagar::text) AS versao_linha, * FROM pagar WHERE codigo_fornecedor = :nCOD ORDER BY "
                          "lancamento");
}

bool ColunaEditavel(const QString& coluna, bool pagamentoManual, bool linhaPaga)
{
    const ColunaPagar* c = colunaPagar(coluna);
    if (!c) return false;
    if (c->pagamento && !pagamentoManual) return false;
    if (c->pagamento && coluna.compare(QLatin1String("pago"), Qt::CaseInsensitive) != 0) return linhaPaga;
    return true;
}

int IncluirPagar(QSqlDatabase db)
{
    // Bound, so the key comes back through a prepared statement.
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO pagar (pago) VALUES (:pPago) RETURNING lancamento"),
                             {{QStringLiteral(":pPago"), QStringLiteral("N")}}, db)
        .toInt();
}

std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const Financeiro::LinhaVersao& linha, const QString& coluna,
                                    const QVariant& valor)
{
    const ColunaPagar* c = colunaPagar(coluna);
    if (!c) throw Financeiro::EManutencaoRecusada(QStringLiteral("A coluna %1 não pode ser alterada.").arg(coluna));
    QString sets = QString::fromLatin1(c->nome) + QStringLiteral(" = :pValor");
    const NomeDoCodigoPagar* codigo = nullptr;
    for (const auto& n : kNomesPagar) {
        if (QLatin1String(n.coluna) != QLatin1String(c->nome)) continue;
        if (valor.isNull() || valor.toString().isEmpty()) {
            sets += QStringLiteral(", %1 = NULL").arg(QLatin1String(n.nome));
            break;
        }
        bool numero = false;
        valor.toString().toInt(&numero);
        if (!numero) throw Financeiro::EManutencaoRecusada(kCodigoNaoEncontrado);
        // The name is read by the write itself: an unknown code writes nothing.
        codigo = &n;
        sets += QStringLiteral(", %1 = nome_codigo.nome").arg(QLatin1String(n.nome));
    }
    if (QLatin1String(c->nome) == QLatin1String("pago") && valor.toString() != QLatin1String("S"))
        sets += QStringLiteral(", data_pagto = NULL, valor_pago = NULL");
    if (!codigo) return Financeiro::GravarCelulaVersao(db, QStringLiteral("pagar"), linha, sets, valor);
    auto gravada = Financeiro::GravarCelulaVersao(
        db, QStringLiteral("pagar"), linha, sets, valor, QStringLiteral("lancamento"),
        QStringLiteral("(SELECT nome FROM %1 WHERE codigo = CAST(:pValor AS integer)) nome_codigo").arg(QLatin1String(codigo->tabela)));
    // Nothing written: the code is unknown, or the row changed since shown.
    if (!gravada && !funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE codigo = CAST(:pValor AS integer)")
                                           .arg(QLatin1String(codigo->tabela)),
                                       {{QStringLiteral(":pValor"), valor}}, db)
                         .isValid())
        throw Financeiro::EManutencaoRecusada(kCodigoNaoEncontrado);
    return gravada;
}

namespace {

std::optional<QString> motivoPagar(QSqlDatabase db, int lancamento, bool travar)
{
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("SELECT (SELECT c1.lancamento FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = c2.lancamento "
                       "WHERE c2.lanc_pagar = p.lancamento AND COALESCE(c1.estornado, 'N') = 'N' ORDER BY c1.lancamento "
                       "LIMIT 1), (SELECT p1.lancamento FROM pagamentos2 p2 JOIN pagamentos1 p1 ON p1.lancamento = "
                       "p2.lancamento WHERE p2.lanc_pagar = p.lancamento AND COALESCE(p1.estornado, 'N') = 'N' ORDER BY "
                       "p1.lancamento LIMIT 1), (SELECT e.numero FROM entrad1 e WHERE e.pagar = p.lancamento ORDER BY "
                       "e.numero LIMIT 1) FROM pagar p WHERE p.lancamento = :wN") +
            (travar ? QStringLiteral(" FOR UPDATE") : QString()),
        {{QStringLiteral(":wN"), lancamento}});
    if (!q.next()) return std::nullopt;
    if (!q.value(0).isNull())
        return QStringLiteral("Está conta esta vinculada há uma pagamento de  nº Lançamento : ") + q.value(0).toString();
    if (!q.value(1).isNull())
        return QStringLiteral("Está conta esta vinculada há uma pagamento de  nº Lote : ") + q.value(1).toString();
    if (!q.value(2).isNull())
        return QStringLiteral("Está conta esta vinculada há uma entrada de produtos de  nº Entrada: ") +
               q.value(2).toString();
    return std::nullopt;
}

}  // namespace

std::optional<QString> MotivoNaoExcluir(QSqlDatabase db, int lancamento) { return motivoPagar(db, lancamento, false); }

void ExcluirPagar(QSqlDatabase db, int lancamento)
{
    funcoes::EmTransacao(db, [&] {
        if (const auto motivo = motivoPagar(db, lancamento, true)) throw Financeiro::EManutencaoRecusada(*motivo);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar WHERE lancamento = :wN"),
                            {{QStringLiteral(":wN"), lancamento}}, db);
    });
}

}  // namespace ManutencaoPagar
