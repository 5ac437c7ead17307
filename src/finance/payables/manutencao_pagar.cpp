/*
 * Lists, adds, edits and deletes payables while guarding against changes made at other stations.
 * The two listing queries give each row an md5 version; a cell write or a delete takes the listed
 * row back and goes through only if that version still holds. Codes and names typed by the clerk
 * are resolved by CodigoDoTexto, both for a new payable and for a code cell. Links to cash
 * payments, payment batches and goods receipts are read by one query, vinculosPagar, which serves
 * the reopening check, the delete and its advance question.
 */
#include "finance/payables/manutencao_pagar.h"

#include "cash/contexto_caixa.h"
#include "platform/currency.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ManutencaoPagar {

const QString kLinhaAlterada = QStringLiteral(
    "Esta conta foi alterada ou paga em outra estação desde que foi listada. A lista foi atualizada; confira e "
    "altere novamente.");
const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado!");
// Begins with a space because ExcluirPagar puts "A conta" and the number before it.
const QString kExclusaoDeLinhaAlterada = QStringLiteral(
    " foi alterada em outra estação desde que foi listada. A lista foi atualizada; confira e exclua novamente. Nada "
    "foi excluído.");

namespace {

// The columns that may be written at all. GravarCelula puts nome from this table into its SQL, not
// the text it was given, so only these spellings reach the statement.
struct ColunaPagar {
    const char* nome;
    bool pagamento;  // "Pago", "Data Pagto", "Valor Pago": only with HABILITAR_PAGAMENTO_MCP
};
const ColunaPagar kColunasPagar[] = {
    {"codigo_fornecedor", false}, {"documento", false}, {"abc", false},       {"possui_nota", false},
    {"emissao", false},           {"vencimento", false}, {"valor", false},    {"pago", true},
    {"data_pagto", true},         {"valor_pago", true},  {"historico", false}, {"codigo_despesa", false}};

// Matches without regard to case and returns a pointer into the static table, or null for a column
// outside it.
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
// pagar keeps a copy of the name beside each of these codes, so changing the code has to change
// the copy in the same write.
const NomeDoCodigoPagar kNomesPagar[] = {{"codigo_fornecedor", "nome_fornecedor", "fornecedores"},
                                         {"codigo_despesa", "nome_despesa", "despesas"}};

}  // namespace

// Both ends of the period are included. The OR adds one payable by its key whatever its due date,
// so it can be shown even when it falls outside the period.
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

// GravarCelula checks only that the column is in the table; the manual payment switch and the paid
// state are judged here.
bool ColunaEditavel(const QString& coluna, bool pagamentoManual, bool linhaPaga)
{
    const ColunaPagar* c = colunaPagar(coluna);
    if (!c) return false;
    if (c->pagamento && !pagamentoManual) return false;
    // The payment date and amount open only on a row already paid, while "pago" itself needs just
    // the switch: the row is marked paid first and its details come after.
    if (c->pagamento && coluna.compare(QLatin1String("pago"), Qt::CaseInsensitive) != 0) return linhaPaga;
    return true;
}

// Turns what was typed into a code and its registered name. Text that reads as an integer is
// looked up as a code and never tried as a name; other text is matched by name, without regard to
// case. The label goes into the messages, and every failure is thrown as EManutencaoRecusada.
std::pair<int, QString> CodigoDoTexto(QSqlDatabase db, const QString& tabela, const QString& texto, const QString& rotulo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) throw Financeiro::EManutencaoRecusada(QStringLiteral("Informe o %1 !").arg(rotulo));
    bool numero = false;
    // A number too large for an int fails here as well and is then searched as a name, so the CAST
    // below cannot overflow.
    t.toInt(&numero);
    QSqlQuery q(db);
    if (numero) {
        funcoes::Executa(q, QStringLiteral("SELECT codigo, nome FROM %1 WHERE codigo = CAST(:pCod AS integer)").arg(tabela),
                         {{QStringLiteral(":pCod"), t}});
        if (!q.next()) throw Financeiro::EManutencaoRecusada(kCodigoNaoEncontrado);
        return {q.value(0).toInt(), q.value(1).toString()};
    }
    // The name as typed, else the only one beginning so.
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo, nome FROM %1 WHERE upper(nome) = upper(:pNome) OR upper(nome) LIKE "
                                    "upper(:pInicio) ORDER BY (upper(nome) = upper(:pNome)) DESC, codigo LIMIT 3")
                         .arg(tabela),
                     {{QStringLiteral(":pNome"), t},
                      {QStringLiteral(":pInicio"), QString(t).replace(QLatin1Char('%'), QString()) + QLatin1Char('%')}});
    // An exact name sorts first, so three rows are enough to tell a sure match from a doubtful
    // one.
    std::vector<std::pair<int, QString>> achados;
    while (q.next()) achados.emplace_back(q.value(0).toInt(), q.value(1).toString());
    if (achados.empty()) {
        // where a name not yet registered is registered: a new shop has none at all
        const QString cadastro = tabela == QLatin1String("fornecedores")
                                     ? QStringLiteral(", ou cadastre-o em Cadastro > Fornecedores > Cadastro De Fornecedores")
                                 : tabela == QLatin1String("clientes")
                                     ? QStringLiteral(", ou cadastre-o em Cadastro > Clientes > Cadastro De Clientes")
                                     : QString();
        throw Financeiro::EManutencaoRecusada(
            QStringLiteral("Nenhum %1 com o nome \"%2\". Tecle [F6] para pesquisar%3.").arg(rotulo, t, cadastro));
    }
    // Several rows are accepted only when the first is the exact name: "Silva" finds SILVA even
    // beside SILVA E FILHOS, while "Sil" matches both and is refused. If two share the exact name,
    // the lower code is taken.
    if (achados.size() > 1 && achados[0].second.compare(t, Qt::CaseInsensitive) != 0)
        throw Financeiro::EManutencaoRecusada(
            QStringLiteral("Mais de um %1 começa com \"%2\". Digite o nome inteiro ou tecle [F6] para pesquisar.")
                .arg(rotulo, t));
    return achados.front();
}

// Checks the fields in order and stops at the first one refused, so the clerk gets one message at
// a time. The table and label are parameters because the same checks serve more than one kind of
// person.
ContaConferida ConferirNovaConta(QSqlDatabase db, const NovaConta& conta, const QString& tabela, const QString& rotulo)
{
    ContaConferida c;
    c.pessoa = CodigoDoTexto(db, tabela, conta.pessoa, rotulo);
    c.documento = conta.documento.trimmed();
    if (c.documento.isEmpty()) throw Financeiro::EManutencaoRecusada(QStringLiteral("Informe o Documento !"));
    bool numero = false;
    // Also refuses digits that do not fit an int, which the CAST to integer in the INSERT would
    // reject.
    c.documento.toInt(&numero);
    if (!numero)
        throw Financeiro::EManutencaoRecusada(
            QStringLiteral("O Documento é guardado como número: digite só os algarismos (o resto vai no Histórico)."));
    if (!conta.vencimento.isValid()) throw Financeiro::EManutencaoRecusada(QStringLiteral("Informe o Vencimento !"));
    c.vencimento = conta.vencimento;
    bool ok = false;
    const Currency valor = Currency::fromString(conta.valor.trimmed(), &ok);
    // Unreadable text, zero and negative amounts all get the same refusal.
    if (!ok || !(valor > Currency())) throw Financeiro::EManutencaoRecusada(QStringLiteral("Informe um Valor maior que zero !"));
    // Kept as text with two decimals and cast to numeric in the INSERT, so no floating-point
    // rounding comes in.
    c.valor = valor.toString(2);
    // A missing issue date becomes today by the business clock, not the machine's own.
    c.emissao = conta.emissao.isValid() ? conta.emissao : UFuncoesCaixa::RelogioNegocio::Hoje();
    const QString historico = conta.historico.trimmed().toUpper();
    // A blank history is stored as NULL, through a null that still carries the string type.
    c.historico = historico.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(historico);
    return c;
}

std::vector<std::pair<QString, QVariant>> ContaConferida::Parametros() const
{
    // The names must match the placeholders of the INSERT that uses them.
    return {{QStringLiteral(":pCod"), pessoa.first}, {QStringLiteral(":pNome"), pessoa.second},
            {QStringLiteral(":pDoc"), documento},    {QStringLiteral(":pEmi"), emissao},
            {QStringLiteral(":pVen"), vencimento},   {QStringLiteral(":pVal"), valor},
            {QStringLiteral(":pHist"), historico}};
}

int IncluirContaPagar(QSqlDatabase db, const NovaContaPagar& conta)
{
    // Everything is checked before the INSERT, so a refusal writes nothing. The new row starts
    // open ('N'), with tmp_valor equal to valor and the supplier's name copied from the registry.
    const ContaConferida c = ConferirNovaConta(db, conta, QStringLiteral("fornecedores"), QStringLiteral("fornecedor"));
    return funcoes::InsereConferido(
               db,
               QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, documento, emissao, vencimento, valor, "
                              "tmp_valor, pago, historico) VALUES (:pCod, :pNome, CAST(:pDoc AS integer), :pEmi, :pVen, "
                              "CAST(:pVal AS numeric), CAST(:pVal AS numeric), 'N', :pHist) RETURNING lancamento"),
               c.Parametros(), QStringLiteral("pagar"), QStringLiteral("lancamento"))
        .toInt();
}

namespace {
// Declared ahead because GravarCelula needs it, while its body depends on the link query further
// down.
std::optional<QString> pagamentoQueNomeia(QSqlDatabase db, int lancamento);
}  // namespace

// Builds the SET list for one cell together with the columns that must follow it, then writes it
// over the row as listed. A refusal throws; an empty result means the listed row no longer stands.
std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const Financeiro::LinhaVersao& linha, const QString& coluna,
                                    const QVariant& valor)
{
    const ColunaPagar* c = colunaPagar(coluna);
    if (!c) throw Financeiro::EManutencaoRecusada(QStringLiteral("A coluna %1 não pode ser alterada.").arg(coluna));
    // What a payable needs to be paid stays: the supplier, the document, the due date and the value.
    static const struct {
        const char* coluna;
        const char* rotulo;
    } kObrigatorias[] = {{"codigo_fornecedor", "o Fornecedor"}, {"documento", "o Documento"},
                         {"vencimento", "o Vencimento"},       {"valor", "o Valor"}};
    // Null and blanks alone both count as empty.
    const bool vazio = valor.isNull() || valor.toString().trimmed().isEmpty();
    for (const auto& o : kObrigatorias)
        if (vazio && QLatin1String(o.coluna) == QLatin1String(c->nome))
            throw Financeiro::EManutencaoRecusada(
                QStringLiteral("Uma conta a pagar precisa de fornecedor, documento, vencimento e valor: informe %1 !")
                    .arg(QLatin1String(o.rotulo)));
    // Stays as typed unless a name is resolved to its code below; the later check for an unknown
    // code needs this final value, not the typed one.
    QVariant valorGravado = valor;
    QString sets = QString::fromLatin1(c->nome) + QStringLiteral(" = :pValor");
    const NomeDoCodigoPagar* codigo = nullptr;
    for (const auto& n : kNomesPagar) {
        if (QLatin1String(n.coluna) != QLatin1String(c->nome)) continue;
        // Only the expense gets here empty, since an empty supplier was refused above. Its name is
        // cleared with it, and codigo stays null so the plain write is used.
        if (vazio) {
            sets += QStringLiteral(", %1 = NULL").arg(QLatin1String(n.nome));
            break;
        }
        bool numero = false;
        valor.toString().trimmed().toInt(&numero);
        // A name typed in the code's cell: the one row it names.
        if (!numero)
            valorGravado = CodigoDoTexto(db, QLatin1String(n.tabela), valor.toString(),
                                         QLatin1String(n.tabela) == QLatin1String("fornecedores") ? QStringLiteral("fornecedor")
                                                                                                  : QStringLiteral("despesa"))
                               .first;
        // The name is read by the write itself: an unknown code writes nothing.
        codigo = &n;
        // nome_codigo is the alias of the subquery passed to the write below; the two have to keep
        // the same name.
        sets += QStringLiteral(", %1 = nome_codigo.nome").arg(QLatin1String(n.nome));
    }
    // Any value other than "S" counts as reopening, an empty one included.
    if (QLatin1String(c->nome) == QLatin1String("pago") && valor.toString() != QLatin1String("S")) {
        // Paid by the cash or a batch, the payable is reopened by reversing that payment: set open here,
        // it would stand open beside the payment, to be paid again.
        if (const auto pagamento = pagamentoQueNomeia(db, linha.lancamento))
            throw Financeiro::EManutencaoRecusada(QStringLiteral("A conta %1 foi paga pelo %2: para reabri-la, estorne esse pagamento.")
                                                      .arg(linha.lancamento)
                                                      .arg(*pagamento));
        // The payment details go in the same UPDATE, so an open payable never keeps an old date or
        // amount. The list becomes "pago = :pValor, data_pagto = NULL, valor_pago = NULL".
        sets += QStringLiteral(", data_pagto = NULL, valor_pago = NULL");
    }
    // Columns without a name beside them, and an emptied expense, need no registry lookup.
    if (!codigo) return Financeiro::GravarCelulaVersao(db, QStringLiteral("pagar"), linha, sets, valor);
    auto gravada = Financeiro::GravarCelulaVersao(
        db, QStringLiteral("pagar"), linha, sets, valorGravado, QStringLiteral("lancamento"),
        QStringLiteral("(SELECT nome FROM %1 WHERE codigo = CAST(:pValor AS integer)) nome_codigo").arg(QLatin1String(codigo->tabela)));
    // Nothing written: the code is unknown, or the row changed since shown.
    if (!gravada && !funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE codigo = CAST(:pValor AS integer)")
                                           .arg(QLatin1String(codigo->tabela)),
                                       {{QStringLiteral(":pValor"), valorGravado}}, db)
                         .isValid())
        throw Financeiro::EManutencaoRecusada(kCodigoNaoEncontrado);
    // An empty result that gets this far has a known code, so it tells the caller that the listed
    // row changed.
    return gravada;
}

namespace {

// What names the payable: a valid cash payment, a valid batch, a goods receipt (each null when none).
struct VinculosPagar {
    QVariant pagamento, lote, entrada;
    QString versao;  // the row's version, to delete only the payable as listed
};

// Reads the links and the version in one statement, so they describe the same moment. A payment or
// batch counts while estornado is null or 'N', and the lowest number is reported when there are
// several. With travar the payable's row stays locked until the transaction ends; the linked rows
// are not locked. Empty means the payable does not exist.
std::optional<VinculosPagar> vinculosPagar(QSqlDatabase db, int lancamento, bool travar)
{
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("SELECT (SELECT c1.lancamento FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = c2.lancamento "
                       "WHERE c2.lanc_pagar = p.lancamento AND COALESCE(c1.estornado, 'N') = 'N' ORDER BY c1.lancamento "
                       "LIMIT 1), (SELECT p1.lancamento FROM pagamentos2 p2 JOIN pagamentos1 p1 ON p1.lancamento = "
                       "p2.lancamento WHERE p2.lanc_pagar = p.lancamento AND COALESCE(p1.estornado, 'N') = 'N' ORDER BY "
                       "p1.lancamento LIMIT 1), (SELECT e.numero FROM entrad1 e WHERE e.pagar = p.lancamento ORDER BY "
                       "e.numero LIMIT 1), md5(p::text) FROM pagar p WHERE p.lancamento = :wN") +
            (travar ? QStringLiteral(" FOR UPDATE") : QString()),
        {{QStringLiteral(":wN"), lancamento}});
    if (!q.next()) return std::nullopt;
    return VinculosPagar{q.value(0), q.value(1), q.value(2), q.value(3).toString()};
}

// Names one link only, the cash payment before the batch and the batch before the goods receipt.
std::optional<QString> motivoDe(const VinculosPagar& v)
{
    if (!v.pagamento.isNull())
        return QStringLiteral("Está conta esta vinculada há uma pagamento de  nº Lançamento : ") + v.pagamento.toString();
    if (!v.lote.isNull()) return QStringLiteral("Está conta esta vinculada há uma pagamento de  nº Lote : ") + v.lote.toString();
    if (!v.entrada.isNull())
        return QStringLiteral("Está conta esta vinculada há uma entrada de produtos de  nº Entrada: ") + v.entrada.toString();
    return std::nullopt;
}

// Leaves the goods receipt out: it blocks a delete, but it is not a payment to be reversed before
// reopening.
std::optional<QString> pagamentoQueNomeia(QSqlDatabase db, int lancamento)
{
    const auto v = vinculosPagar(db, lancamento, false);
    if (!v) return std::nullopt;
    if (!v->pagamento.isNull()) return QStringLiteral("caixa (lançamento %1)").arg(v->pagamento.toString());
    if (!v->lote.isNull()) return QStringLiteral("pagamento de contas (lote %1)").arg(v->lote.toString());
    return std::nullopt;
}

}  // namespace

// Asked without a lock, so the answer may be out of date by the time of the delete; ExcluirPagar
// checks again under the lock. A payable that does not exist gives no reason either.
std::optional<QString> MotivoNaoExcluir(QSqlDatabase db, int lancamento)
{
    const auto v = vinculosPagar(db, lancamento, false);
    return v ? motivoDe(*v) : std::nullopt;
}

void ExcluirPagar(QSqlDatabase db, const Financeiro::LinhaVersao& linha)
{
    const int lancamento = linha.lancamento;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            // Locks the row first, so its content cannot change between these checks and the
            // DELETE.
            const auto v = vinculosPagar(db, lancamento, true);
            // Already gone: the delete ends quietly, as its result is what was asked for.
            if (!v) return;
            // Links come before the version: a payable paid elsewhere since it was listed has
            // usually changed too, and naming the payment tells the clerk more than saying it
            // changed.
            if (const auto motivo = motivoDe(*v)) throw Financeiro::EManutencaoRecusada(*motivo);
            // The clerk chose to delete the payable the list shows, not what another station made of it
            // since (a new amount, due date or supplier).
            if (v->versao != linha.versao)
                throw Financeiro::EManutencaoRecusada(QStringLiteral("A conta %1").arg(lancamento) + kExclusaoDeLinhaAlterada);
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar WHERE lancamento = :wN"),
                                {{QStringLiteral(":wN"), lancamento}}, db);
        },
        [&] { return Financeiro::LinhaExcluida(db, QStringLiteral("pagar"), QStringLiteral("lancamento"), lancamento); });
}

}  // namespace ManutencaoPagar
