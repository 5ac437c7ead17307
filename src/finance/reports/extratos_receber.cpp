// One customer's statements: the open receivables with daily interest at the monthly percent typed
// (interest from the day after the due date, no grace, no fine) and the customer's registration
// data under the totals; the simplified statement splits them into those still to fall due
// (nominal) and the overdue ones (with interest), both against the form's day.
#include "declaracoes_financeiro.h"
#include "juros_receber.h"

#include "platform/report/mascara.h"

namespace relatorios_financeiro {

namespace {


// The customer's data printed under the statement: caption, column of the customer's statement.
const std::vector<std::pair<const char*, const char*>> kDadosClienteExtrato{
    {"Endereço: ", "endereco_numero"}, {"Cidade: ", "cidade"}, {"CPF: ", "cpf"}, {"RG: ", "rg"}, {"Telefone: ", "telefone"},
    {"Empresa: ", "empresa"}, {"Cônjuge: ", "conjuge"}, {"Referência: ", "referencia_pessoal1"}, {"Obs.: ", "obs1"},
    {"Última Compra: ", "ultima_compra"}, {"Último Pagto: ", "ultimo_pagto"}, {"Situação: ", "situacao"}, {"Vendedor: ", "nome_vendedor"}};

// The aliases must match the names in kDadosClienteExtrato, which looks the columns up by name, so
// a new line there needs a column here. Each joined part has its COALESCE because a single null
// would blank the whole text; without a street, number 10 in Centro still gives ", 10 - Centro".
const QString kClienteExtrato = QStringLiteral(
    "SELECT codigo, nome, COALESCE(endereco, '') || ', ' || COALESCE(numero, '') || ' - ' || COALESCE(bairro, '') AS endereco_numero, "
    "nome_cidade AS cidade, cpf, rg, telefone, COALESCE(nome_empresa, '') || '   Fone: ' || COALESCE(telefone_empresa, '') || '   ' "
    "|| COALESCE(endereco_empresa, '') AS empresa, COALESCE(nome_conjuge, '') || '   Empresa: ' || COALESCE(nome_empresa_conj, '') AS conjuge, "
    "referencia_pessoal1, obs1, ultima_compra, ultimo_pagto, situacao, nome_vendedor FROM clientes WHERE codigo = :pCod");

// Reads the first row as text for printing. A customer that isn't found gives empty text instead
// of a read past the end, and so does a null column. Dates are written day first; other types take
// their default text, trimmed.
QString textoClienteExtrato(const report::VisaoDados& cliente, const char* campo)
{
    const QVariant v = cliente.quantidade() ? cliente.valor(0, QString::fromLatin1(campo)) : QVariant();
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

// Runs after the statements, with the receivables at index 0 and the customer at index 1. The
// interest comes first so that an absent customer result doesn't skip it.
void calcularExtratoCliente(relatorios::Execucao& e, QSqlDatabase db)
{
    jurosDiariosReceber(e, db);
    if (e.dados.size() < 2 || !e.dados[1]) return;
    const report::VisaoDados& cliente = *e.dados[1];
    // Each value is stored under its column's name, the same key the statement's foot lines use to
    // find it.
    for (const auto& [legenda, campo] : kDadosClienteExtrato) e.parametros[QString::fromLatin1(campo)] = textoClienteExtrato(cliente, campo);
    const Decimal juros = relatorios::numeroDoFiltro(e.valores.valores.value(QStringLiteral("juros")));
    // Code and percent come from the filters, only the name from the database, so the line is
    // still written, with an empty name, when the customer isn't found.
    e.obs = QStringLiteral("Cliente: ") + textoClienteExtrato(cliente, "nome") + QStringLiteral(" Código: ") +
            e.valores.valores.value(QStringLiteral("codigo")).trimmed() + QStringLiteral(" - % Juros Ao imês: ") +
            report::formatarNumero(juros, kDinheiroFinanceiro);
}

void calcularExtratoSimplificado(relatorios::Execucao& e, QSqlDatabase db)
{
    jurosDiariosReceber(e, db);
    if (e.dados.size() < 2 || !e.dados[1]) return;
    const QString obs = QStringLiteral("Cliente: ") + e.valores.valores.value(QStringLiteral("codigo")).trimmed() + QStringLiteral(" - ") +
                        textoClienteExtrato(*e.dados[1], "nome");
    // Cut to 48 characters. With code 15, "Cliente: ", the code and " - " take 14, which leaves 34
    // for the name.
    e.obs = obs.left(48);
}

// Shared by both statements. :pCod binds the customer for the receivables and for the customer's
// data. The percent has neither condition nor parameter and is read by its key "juros" once the
// statements have run, so that key must stay.
std::vector<relatorios::FiltroDecl> filtrosExtrato()
{
    std::vector<relatorios::FiltroDecl> f{
        relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Código"),
                                 relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")), {},
                                 QStringLiteral(":pCod")),
        relatorios::filtroNumero(QStringLiteral("juros"), QStringLiteral("% Juros Ao Mês"), {}, {})};
    // front() is the customer's code; keep that filter first in the list.
    f.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    return f;
}

}  // namespace

Declaracao ExtratoContasAReceberPorCliente()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioExtratoContasAReceberPorCliente");
    r.caption = QStringLiteral("Extrato De Contas A Receber Por Cliente");
    // Open receivables are listed whatever their date, and the statements use no period
    // parameters.
    r.periodo.tem = false;
    r.filtros = filtrosExtrato();
    // the free warning under the statement, kept for the next statement
    r.filtros.push_back(relatorios::filtroTexto(QStringLiteral("mensagem"), QStringLiteral("Mensagem de aviso")));
    // back() is the message filter just added, so these lines must stay directly behind the
    // push_back. pMensagem is the name its foot line looks up.
    r.filtros.back().tamanho = 200;
    r.filtros.back().parametroRelatorio = QStringLiteral("pMensagem");
    r.filtros.back().lembrar = QStringLiteral("cxPSExtratoCC");
    r.depoisConsultar = &calcularExtratoCliente;
    VarianteDecl v;
    v.papel = report::Papel::a4();
    // valor_juros starts at 0 and valor_com_juros at the nominal value, so the columns exist
    // before the interest is worked out. The cast gives the constant 0 a decimal type. Document
    // 123 with abc A prints as "123/A", and as "123/" when abc is null. The customer's statement
    // must stay second, since calcularExtratoCliente reads it by index.
    v.consultas = {ConsultaDecl{QStringLiteral("receber"),
                                QStringLiteral("SELECT lancamento, emissao, vencimento, documento, abc, "
                                               "CAST(documento AS TEXT) || '/' || COALESCE(abc, '') AS documento_abc, COALESCE(valor, 0) AS valor, "
                                               "CAST(0 AS NUMERIC(14,2)) AS valor_juros, COALESCE(valor, 0) AS valor_com_juros "
                                               "FROM receber WHERE codigo_cliente = :pCod AND recebido = 'N' ORDER BY lancamento")},
                   ConsultaDecl{QStringLiteral("cliente"), kClienteExtrato}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 22, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento_abc"), 25),
                 ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 22),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true),
                 ColunaRelatorio(QStringLiteral("Juros"), QStringLiteral("valor_juros"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true),
                 ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("valor_com_juros"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true)};
    v.legendaTotais = QStringLiteral("Total:");
    // Built from the same table that fills the parameters, so captions and values can't drift
    // apart. The message comes last and has no caption.
    for (const auto& [legenda, campo] : kDadosClienteExtrato) v.linhasRodape.emplace_back(QString::fromUtf8(legenda), QString::fromLatin1(campo));
    v.linhasRodape.emplace_back(QString(), QStringLiteral("pMensagem"));
    r.variantes = {v};
    return r;
}

Declaracao ExtratoSimplificado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioExtratoSimplificado");
    r.caption = QStringLiteral("Extrato Simplificado");
    r.periodo.tem = false;
    r.filtros = filtrosExtrato();
    r.depoisConsultar = &calcularExtratoSimplificado;
    VarianteDecl v;
    v.titulo = QStringLiteral("Extrato  Simplificado");
    v.papel = report::Papel::a4();
    // A receivable due on :pHoje itself still counts as "A Vencer"; one due the day before is in
    // "Vencidas", as is one without a due date, because the comparison with null falls to the
    // ELSE. Sorting by ordem first keeps each situacao in one block for the grouping. Only the
    // customer's name is fetched, which is all calcularExtratoSimplificado uses.
    v.consultas = {ConsultaDecl{QStringLiteral("receber"),
                                QStringLiteral("SELECT CASE WHEN vencimento >= CAST(:pHoje AS DATE) THEN 'A Vencer' ELSE 'Vencidas' END AS situacao, "
                                               "CASE WHEN vencimento >= CAST(:pHoje AS DATE) THEN 1 ELSE 2 END AS ordem, lancamento, vencimento, "
                                               "COALESCE(valor, 0) AS valor, COALESCE(valor, 0) AS valor_com_juros "
                                               "FROM receber WHERE codigo_cliente = :pCod AND recebido = 'N' ORDER BY ordem, vencimento, lancamento")},
                   ConsultaDecl{QStringLiteral("cliente"), QStringLiteral("SELECT nome FROM clientes WHERE codigo = :pCod")}};
    v.campoGrupo = QStringLiteral("situacao");
    v.colunas = {ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 30),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 35, Alinhamento::Direita, kDinheiroFinanceiro, true),
                 ColunaRelatorio(QStringLiteral("Valor Com Juros"), QStringLiteral("valor_com_juros"), 35, Alinhamento::Direita, kDinheiroFinanceiro, true)};
    v.legendaTotais = QStringLiteral("Total:");
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
