/*
 * Builds the listing statements for the receivables grid and carries out its writes: a new title,
 * one edited cell, or a delete. Every listed row carries an md5 of its whole text, and that value
 * comes back in the LinhaManutencao given to GravarCelula and ExcluirReceber, which refuse to act
 * on a row that no longer matches it. A cell edit goes through the column list, then the checks
 * against bank slips and counter receipts, and last the versioned update. Refusals the user must
 * read are thrown as EManutencaoRecusada before anything is written.
 */
#include "finance/receivables/manutencao.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ContasReceber {

// The text for a cell edit that found the row changed: GravarCelula reports that case by returning
// nullopt, not by throwing, so the message is shown by its caller.
const QString kLinhaAlterada = QStringLiteral(
    "Este lançamento foi alterado ou recebido em outra estação desde que foi listado. A lista foi atualizada; "
    "confira e altere novamente.");

const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado!");

// Starts with a space because ExcluirReceber appends it to the receivable's name, as in "O
// lançamento 812 (documento 4501/A) foi alterado em outra estação...".
const QString kExclusaoDeLinhaAlterada = QStringLiteral(
    " foi alterado em outra estação desde que foi listado. A lista foi atualizada; confira e exclua novamente. Nada "
    "foi excluído.");

namespace {

struct ColunaManutencao {
    const char* nome;
    bool recebimento;  // "Recebido" or "Data Recebto": only with RECEBER_PELO_MANUTENCAO
};
// The single list of columns that can be written. A column of the listing that is not here, such
// as lancamento, nome_cliente or versao_linha, is read only, and GravarCelula refuses it too.
const ColunaManutencao kColunasManutencao[] = {
    {"codigo_cliente", false}, {"documento_vendas", false}, {"abc", false},
    {"possui_nota", false},    {"emissao", false},      {"vencimento", false},       {"valor", false},
    {"recebido", true},        {"data_recebimento", true}, {"data_parc", false},     {"valor_parc", false},
    {"historico", false},      {"buscou_senha", false}};

// Matches without regard to case and returns a pointer into the static array, so the result stays
// valid for the whole run. Callers then compare c->nome, which is in the list's lower case,
// instead of the spelling they were given.
const ColunaManutencao* colunaManutencao(const QString& nome)
{
    for (const auto& c : kColunasManutencao)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

}  // namespace

// A period with just one date is ignored, so the list then covers all dates. With no dates and the
// filter Receber the text becomes "... FROM receber WHERE recebido = 'N' ORDER BY lancamento";
// Todas adds no condition of its own.
ConsultaManutencao SqlListagem(const std::optional<QDate>& ini, const std::optional<QDate>& fim, FiltroReceber filtro)
{
    ConsultaManutencao c;
    QStringList onde;
    // Placeholders and values are added together, so the statement never names a parameter that
    // has no value. BETWEEN includes both end dates.
    if (ini && fim) {
        onde << QStringLiteral("vencimento BETWEEN :data1 AND :data2");
        c.parametros = {{QStringLiteral(":data1"), *ini}, {QStringLiteral(":data2"), *fim}};
    }
    if (filtro == FiltroReceber::Receber) onde << QStringLiteral("recebido = 'N'");
    if (filtro == FiltroReceber::Recebidas) onde << QStringLiteral("recebido = 'S'");
    // The md5 is taken over the row cast to text, so a change in any column gives another version.
    // ExcluirReceber recomputes the same expression to compare; changing one without the other
    // would make each delete look like a conflict.
    c.sql = QStringLiteral("SELECT md5(receber::text) AS versao_linha, * FROM receber");
    if (!onde.isEmpty()) c.sql += QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
    c.sql += QStringLiteral(" ORDER BY lancamento");
    return c;
}

ConsultaManutencao SqlDoCliente(int codigoCliente)
{
    return {QStringLiteral("SELECT md5(receber::text) AS versao_linha, * FROM receber WHERE codigo_cliente = :nCOD ORDER "
                           "BY lancamento"),
            {{QStringLiteral(":nCOD"), codigoCliente}}};
}

std::optional<int> VendaDoReceber(QSqlDatabase db, int lancamento)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT documento FROM receber WHERE lancamento = :pLanc"),
                                         {{QStringLiteral(":pLanc"), lancamento}}, db);
    // A missing receivable and one whose documento is null both give nullopt; without the null
    // test the latter would become sale 0.
    return v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
}

std::vector<ProdutoContaReceber> ProdutosDaVenda(QSqlDatabase db, int numeroVenda)
{
    QSqlQuery q(db);
    // Amounts and quantities are read as text and parsed into Decimal, which keeps their exact
    // digits instead of passing through a floating-point value.
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_produto, nome_produto, un, valor_un::text, qtd::text, valor_total::text "
                                    "FROM vendas2 WHERE numero = :nNum ORDER BY pk"),
                     {{QStringLiteral(":nNum"), numeroVenda}});
    std::vector<ProdutoContaReceber> r;
    while (q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     Decimal::fromString(q.value(3).toString()), Decimal::fromString(q.value(4).toString()),
                     Decimal::fromString(q.value(5).toString())});
    return r;
}

bool ReceberPeloManutencao(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT receber_pelo_manutencao FROM parametros_caixa WHERE estacao = :pEst"),
                             {{QStringLiteral(":pEst"), estacao}}, db)
        .toBool();
}

// The receipt date has a second condition: the row must already be received. With the permission
// on and an open row, "recebido" gives true and "data_recebimento" false; with the permission off
// both give false, whatever the row's state.
bool ColunaEditavel(const QString& coluna, bool receberPeloManutencao, bool linhaRecebida)
{
    const ColunaManutencao* c = colunaManutencao(coluna);
    if (!c) return false;
    if (c->recebimento && !receberPeloManutencao) return false;
    if (coluna.compare(QLatin1String("data_recebimento"), Qt::CaseInsensitive) == 0) return linhaRecebida;
    return true;
}

int IncluirContaReceber(QSqlDatabase db, const ManutencaoPagar::NovaConta& conta, int estacao)
{
    // The checks are shared with the payables and told to look in clientes and to speak of a
    // "cliente". They run before the insert, so a refused account leaves no row behind.
    const ManutencaoPagar::ContaConferida c =
        ManutencaoPagar::ConferirNovaConta(db, conta, QStringLiteral("clientes"), QStringLiteral("cliente"));
    auto p = c.Parametros();
    p.emplace_back(QStringLiteral(":pEst"), estacao);
    // The title is always inserted as open, with the literal 'N'. The statement returns the new
    // lancamento; the table and key names are passed along so that InsereConferido can identify
    // the row.
    return funcoes::InsereConferido(
               db,
               QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, documento_vendas, emissao, vencimento, "
                              "valor, recebido, historico, estacao) VALUES (:pCod, :pNome, CAST(:pDoc AS integer), :pEmi, "
                              ":pVen, CAST(:pVal AS numeric), 'N', :pHist, :pEst) RETURNING lancamento"),
               p, QStringLiteral("receber"), QStringLiteral("lancamento"))
        .toInt();
}

namespace {

void RecusarSeNoBoletoEnviado(QSqlDatabase db, int lancamento)
{
    // The bank charges a registered slip at the amount and due date of its remittance: changed here,
    // the slip printed again would carry another amount and date (and a barcode the bank refuses)
    // than the one it collects. A change made while a remittance takes the slip is refused by the
    // write, the row's version having moved.
    QSqlQuery q(db);
    // A row comes back when the receivable points to a slip that is not excluded and either flag
    // says it went out. No slip, an excluded slip or a slip still unsent gives no row, and the
    // edit goes on. A null remittance number is shown as 0.
    funcoes::Executa(q,
                     QStringLiteral("SELECT b.lancamento, COALESCE(b.numero_remessa, 0) FROM receber r JOIN boletos b ON "
                                    "b.lancamento = r.boleto_referencia AND COALESCE(b.excluido, false) = false WHERE "
                                    "r.lancamento = :pLanc AND (COALESCE(r.boleto_gerado, 'N') = 'S' OR "
                                    "COALESCE(b.remessa_gerada, 'N') = 'S')"),
                     {{QStringLiteral(":pLanc"), lancamento}});
    if (!q.next()) return;
    throw EManutencaoRecusada(QStringLiteral("O lançamento %1 está no boleto %2, já enviado ao banco na remessa %3, que o "
                                             "cobra pelo valor e vencimento registrados: para alterá-los, exclua o boleto "
                                             "na tela dos boletos (e peça a baixa dele ao banco) e gere um novo boleto.")
                                  .arg(lancamento)
                                  .arg(q.value(0).toInt())
                                  .arg(q.value(1).toInt()));
}

}  // namespace

// Builds the SET part of the update, runs the checks that belong to the column, and leaves the
// version comparison to GravarCelulaVersao. The station's permission for the receipt columns is
// not consulted here; ColunaEditavel answers that for the caller.
std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const LinhaManutencao& linha, const QString& coluna, const QVariant& valor)
{
    const ColunaManutencao* c = colunaManutencao(coluna);
    if (!c) throw EManutencaoRecusada(QStringLiteral("A coluna %1 não pode ser alterada.").arg(coluna));
    // The column name put into the SQL comes from the list and not from the argument, so just the
    // listed names can reach the statement; the value itself is bound as :pValor.
    QString sets = QString::fromLatin1(c->nome) + QStringLiteral(" = :pValor");
    if (QLatin1String(c->nome) == QLatin1String("valor") || QLatin1String(c->nome) == QLatin1String("vencimento"))
        RecusarSeNoBoletoEnviado(db, linha.lancamento);
    if (QLatin1String(c->nome) == QLatin1String("recebido") && valor.toString() == QLatin1String("N")) {
        // Received at the counter, the title is reopened by reversing that receipt there: set open
        // here, it would stand open beside the cash's receipt, to be received again and counted twice.
        // (A receipt made after the row was listed changed its version and is refused by the write.)
        const QVariant recebimento = funcoes::ValorSQL(
            QStringLiteral("SELECT c1.lancamento FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = c2.lancamento WHERE "
                           "c2.lanc_receber = :pLanc AND COALESCE(c1.estornado, 'N') <> 'S' ORDER BY c1.lancamento LIMIT 1"),
            {{QStringLiteral(":pLanc"), linha.lancamento}}, db);
        if (recebimento.isValid())
            throw EManutencaoRecusada(QStringLiteral("O lançamento %1 foi recebido no caixa (recebimento %2): para reabri-lo, "
                                                     "estorne o recebimento no caixa.")
                                          .arg(linha.lancamento)
                                          .arg(recebimento.toString()));
        // Cleared in the same update as the state, so there is no moment at which an open title
        // still carries a receipt date or amount.
        sets += QStringLiteral(", data_recebimento = NULL, valor_recebido = NULL");
    }
    if (QLatin1String(c->nome) != QLatin1String("codigo_cliente"))
        return Financeiro::GravarCelulaVersao(db, QStringLiteral("receber"), linha, sets, valor);
    // The customer's name follows its code: a blank code clears both, an unknown one writes nothing.
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return Financeiro::GravarCelulaVersao(db, QStringLiteral("receber"), linha,
                                              QStringLiteral("codigo_cliente = CAST(:pValor AS integer), nome_cliente = NULL"),
                                              QVariant(QMetaType(QMetaType::Int)));
    // The code is trimmed and must be a whole integer: " 12 " gives 12, while "12a" or a number
    // too large for int leaves numero false. In that case the customer query below is skipped and
    // the same "not found" refusal is raised.
    bool numero = false;
    const int codigo = valor.toString().trimmed().toInt(&numero);
    if (!numero || !funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM clientes WHERE codigo = :pCod"),
                                      {{QStringLiteral(":pCod"), codigo}}, db)
                        .isValid())
        throw EManutencaoRecusada(kCodigoNaoEncontrado);
    // The name is read from clientes within the update itself, so code and name are written
    // together or not at all. LEFT cuts it to 45 characters: a name of 60 is stored as its first
    // 45.
    return Financeiro::GravarCelulaVersao(
        db, QStringLiteral("receber"), linha,
        QStringLiteral("codigo_cliente = CAST(:pValor AS integer), nome_cliente = LEFT(cliente_codigo.nome, 45)"), codigo,
        QStringLiteral("lancamento"),
        QStringLiteral("(SELECT nome FROM clientes WHERE codigo = CAST(:pValor AS integer)) cliente_codigo"));
}

void ExcluirReceber(QSqlDatabase db, const LinhaManutencao& linha)
{
    const int lancamento = linha.lancamento;
    // The row is read, checked and deleted inside one transaction, and the delete is the last
    // step, so a refusal comes before any write. The second function passed tells whether the row
    // is gone.
    funcoes::EmTransacaoConferida(db, [&] {
        QSqlQuery q(db);
        // FOR UPDATE holds the row until the transaction ends; without it another station could
        // change the title between the version check and the delete. The subqueries give null when
        // no live receipt or slip names it.
        funcoes::Executa(q,
                         QStringLiteral("SELECT r.documento_vendas, r.abc, (SELECT c1.lancamento FROM caimov2 c2 JOIN "
                                        "caimov1 c1 ON c1.lancamento = c2.lancamento WHERE c2.lanc_receber = "
                                        "r.lancamento AND COALESCE(c1.estornado, 'N') <> 'S' LIMIT 1), (SELECT "
                                        "b.lancamento FROM boletos b WHERE b.lancamento = r.boleto_referencia AND "
                                        "COALESCE(b.excluido, false) = false), md5(r::text) FROM receber r WHERE "
                                        "r.lancamento = :pLanc FOR UPDATE"),
                         {{QStringLiteral(":pLanc"), lancamento}});
        // The title was already deleted elsewhere: there is nothing left to do and no message is
        // raised.
        if (!q.next()) return;
        // The document and its suffix go into one arg call, which fills %2 and %3 in a single
        // pass, so a percent sign inside the data is not taken for a placeholder.
        const QString nome = QStringLiteral("O lançamento %1 (documento %2/%3)")
                                 .arg(lancamento)
                                 .arg(q.value(0).toString(), q.value(1).toString());
        // The receipt and the slip are tested before the version, so the user reads the specific
        // obstacle even when the row has also changed since it was listed.
        if (!q.value(2).isNull())
            throw EManutencaoRecusada(nome + QStringLiteral(" está no recebimento %1 e não pode ser excluído.")
                                                 .arg(q.value(2).toString()));
        if (!q.value(3).isNull())
            throw EManutencaoRecusada(nome + QStringLiteral(" tem o boleto %1 e não pode ser excluído.")
                                                 .arg(q.value(3).toString()));
        // The clerk chose to delete the receivable the list shows, not what another station made of
        // it since (a new amount, due date or customer).
        if (q.value(4).toString() != linha.versao) throw EManutencaoRecusada(nome + kExclusaoDeLinhaAlterada);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber WHERE lancamento = :pLanc"),
                            {{QStringLiteral(":pLanc"), lancamento}}, db);
    }, [&] { return Financeiro::LinhaExcluida(db, QStringLiteral("receber"), QStringLiteral("lancamento"), lancamento); });
}

}  // namespace ContasReceber
