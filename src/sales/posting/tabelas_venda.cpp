/*
 * Names, creates, empties and reserves the work tables in which a station keeps a sale before it
 * is posted. A TabelasVenda carries the table names of one station, and the other functions build
 * their SQL from it. CriarTabelas has to succeed before the cleaning functions can run, since a
 * DELETE on an absent table fails. The reservation is separate from the tables: it is an advisory
 * lock on the database session, which callers take and give back themselves.
 */
#include "sales/posting/tabelas_venda.h"

#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace UFuncoesVendas {

namespace {

// Body of the item table, appended to "CREATE TABLE <name>". Unquoted names fold to lower case in
// PostgreSQL, so COMPRIMENTO becomes comprimento. Unit prices keep five decimals and quantities
// seven, while line totals keep two. An item takes part in the apportioning unless rateio_desconto
// is set to false, and the apportioned columns stay null until something writes them.
const char* const kItens =
    " (pk serial primary key NOT NULL, codigo_produto bigint, nome_produto character varying(100), un character "
    "varying(4), valor_un numeric(14,5), qtd numeric(14,7), valor_total numeric(14,2), custo_un numeric(14,5), "
    "aliquota character varying(2), numero_condicional integer, grade character varying(1) DEFAULT 'N', lote "
    "character varying(1) DEFAULT 'N', desconto numeric(14,2), ncm character varying(10), cst_icms character "
    "varying(3), cst_pis character varying(3), cst_cofins character varying(3), cst_ipi character varying(3), "
    "codigo_cfop integer, pis numeric(6,2), cofins numeric(6,2), valor_icms numeric(14,2), valor_pis "
    "numeric(14,2), valor_cofins numeric(14,2), valor_ipi numeric(14,2), base_icms numeric(14,2), base_pis "
    "numeric(14,2), base_cofins numeric(14,2), base_ipi numeric(14,2), base_issqn numeric(14,2), valor_issqn "
    "numeric(14,2), issqn numeric(6,2), cst_issqn character varying(3), numero_pedido character varying(15), "
    "numero_item_pedido integer, tipo character(1) DEFAULT 'P', comissao_tabela_preco numeric(14,2) DEFAULT 0, "
    "nome_tabela_preco character varying(60), cfop numeric(8,0), ml numeric(14,2) DEFAULT 0, cancelado character "
    "varying(1) DEFAULT 'N', num_item integer, desconto_porc numeric(14,2), historico character varying(250), "
    "autorizacao character varying(30), fp character varying(1), qtd_prescrita numeric(10,2), qtd_solicitada "
    "numeric(10,2), valor_datasus numeric(14,2), valor_fp numeric(14,2), valor_paciente numeric(14,2), "
    "qtd_comprimidos numeric(14,2), icms numeric(6,2) DEFAULT 0, pk_orcamentos2 integer, rateio_desconto boolean "
    "DEFAULT true, puxou_orcamento boolean DEFAULT false, puxou_condicional boolean DEFAULT false, "
    "numero_orcamentos1 integer, valor_total_rateado numeric(14,2), valor_desconto_rateado numeric(14,2), "
    "numero_os1 integer, pk_os2 integer, valor_acrescimo_rateado numeric(14,2), numero_condicional1 integer, "
    "pk_condicional2 integer, juros numeric(14,2), descricao_completa_linha character varying(1000), COMPRIMENTO "
    "NUMERIC(14,2), QTD_COMPRIMENTO NUMERIC(14,2), codigo_string character varying(200), valor_frete_rateado "
    "numeric(14,2));";

// Body of the cheque table. Only `pk` and `dados` fill themselves; every other column is null
// unless the insert names it.
const char* const kCheques =
    " (pk serial primary key, vencimento date, valor numeric(14,2), comp Integer, numero_banco Integer, agencia "
    "Integer, nome_banco character varying(20), c1 Integer, numero_conta Integer, c2 Integer, NUMERO_CHEQUE "
    "Integer, serie character varying(5), c3 Integer, titular character varying(60), nome_cliente character "
    "varying(60), cpf_cnpj_titular character varying(25), telefone_titular character varying(15), "
    "cpf_cnpj_cliente character varying(25), telefone_cliente character varying(15), celular_cliente character "
    "varying(15), celular_titular character varying(15), obs character varying(200), DADOS CHAR(1) DEFAULT 'N')";

// Body of the service table. A row starts as not delivered ('N') and in situation 1. Note that qtd
// allows two decimals while qtd_entregue is a whole number.
const char* const kServicos =
    " (pk serial primary key, codigo_servico Integer, servico varchar(60), valor numeric(14,2), custo "
    "numeric(14,2), qtd numeric(14,2), valor_total numeric(14,2), aliquota varchar(2), entregue character(1) "
    "DEFAULT 'N', qtd_entregue integer, situacao integer DEFAULT 1, numero_os1 integer, pk_os2 integer, "
    "pk_orcamentos2 integer, numero_orcamentos1 integer)";

// Body of the bank slip table, with the issuer's and payer's data copied into the row. It is the
// one work table with a foreign key: `contas` must exist before it can be created, codigo_conta
// must be null or an existing account, and an account cannot be deleted while a row here points to
// it.
const char* const kBoleto =
    " (LANCAMENTO SERIAL not Null primary key, DIAS_PROTESTO Integer, DIAS_MULTA Integer, DIAS_DESCONTO Integer, "
    "DIAS_ABATIMENTO Integer, VALOR_PORC_JUROS_MULTA NUMERIC(14,2) DEFAULT 0, VALOR_PORC_DESCONTO NUMERIC(14,2) "
    "DEFAULT 0, VALOR_PORC_ABATIMENTO NUMERIC(14,2) DEFAULT 0, VALOR_JUROS_MORA NUMERIC(14,2) DEFAULT 0, ESPECIE "
    "VARCHAR(3) DEFAULT 'DM', MOEDA VARCHAR(3) DEFAULT 'R$', ACEITE VARCHAR(3) DEFAULT 'SIM', CARTEIRA "
    "VARCHAR(3), Instrucao1 VARCHAR(100), Instrucao2 VARCHAR(100), Instrucao3 VARCHAR(100), MENSAGEM "
    "VARCHAR(250), TIPO_DIAS_PROTESTO CHAR(1) DEFAULT 'U', CODIGO_CONTA Integer REFERENCES CONTAS(CODIGO), "
    "MENSAGEM_LOCAL_PAGAMENTO VARCHAR(250), NOSSO_NUMERO BIGINT DEFAULT 0, LAYOUT VARCHAR(15), CEDENTE_NOME "
    "VARCHAR(70), CEDENTE_NUMERO_AGENCIA VARCHAR(10), CEDENTE_NUMERO_CONTA VARCHAR(20), CEDENTE_DIGITO_CONTA "
    "CHAR(1), CEDENTE_CODIGO_conveNIO VARCHAR(20), CEDENTE_DIGITO_AGENCIA VARCHAR(2), CEDENTE_PESSOA CHAR(1) "
    "DEFAULT 'F', CEDENTE_NOME_Cidade VARCHAR(30), CEDENTE_NOME_ESTADO VARCHAR(2), CEDENTE_CPF_CNPJ VARCHAR(20), "
    "CEDENTE_BAIRRO VARCHAR(30), CEDENTE_CEP VARCHAR(10), CEDENTE_COMPLEMENTO VARCHAR(30), CEDENTE_LOGRADOURO "
    "VARCHAR(60), CEDENTE_TELEFONE VARCHAR(15), SACADO_NOME VARCHAR(45), SACADO_ENDERECO VARCHAR(45), "
    "SACADO_NUMERO VARCHAR(10), SACADO_BAIRRO VARCHAR(25), SACADO_NOME_Cidade VARCHAR(25), SACADO_NOME_ESTADO "
    "VARCHAR(2), SACADO_CEP VARCHAR(9), SACADO_COMPLEMENTO VARCHAR(30), SACADO_EMAIL VARCHAR(60), "
    "SACADO_TELEFONE VARCHAR(15), MODALIDADE VARCHAR(5), SACADO_PESSOA CHAR(1) DEFAULT 'F', DESCONTO_EM_REAIS "
    "BOOLEAN DEFAULT FALSE, SACADO_CNPJCPF VARCHAR(18))";

// The header row's own column (the sale table has none such): the versions of the budgets and
// orders the screen pulled, and their advances, which a sale taken up again still compares.
const char* const kVersoesPuxadas = " ADD COLUMN versoes_puxadas text";

}  // namespace

// Only builds names; the database is not touched. With the number "3" and another station's
// tables, the header is TmpVendas1_3, which PostgreSQL stores as tmpvendas1_3 because the SQL does
// not quote it.
TabelasVenda::TabelasVenda(int e) : estacao(e)
{
    // the station's number read once for its eleven names, as nomeTabela reads it
    const QString numero = funcoes::NormalizaEstacao(QString::number(e));
    // Without this check an empty number would leave bare prefixes as table names, shared by
    // whoever made the same mistake.
    if (numero.isEmpty() || e <= 0) throw EVenda(QStringLiteral("Número de estação inválido: %1.").arg(e));
    // This station's own names come from TabelaEstacao; for another station's tables the
    // normalised number is appended to the prefix here.
    const bool desta = numero == funcoes::vParametrosEstacao;
    const auto nome = [&](const QString& prefixo) { return desta ? funcoes::TabelaEstacao(prefixo) : prefixo + numero; };
    vendas1 = nome(QStringLiteral("TmpVendas1_"));
    vendas2 = nome(QStringLiteral("TmpVendas2_"));
    vendas3 = nome(QStringLiteral("TmpVendas3_"));
    vendas4 = nome(QStringLiteral("TmpVendas4_"));
    vendas5 = nome(QStringLiteral("TmpVendas5_"));
    vendas6 = nome(QStringLiteral("TmpVendas6_"));
    grade = nome(QStringLiteral("TmpGrade_"));
    lote = nome(QStringLiteral("TmpLote_"));
    boleto = nome(QStringLiteral("TmpBoleto_"));
    cashback = nome(QStringLiteral("TmpVendasCashBack_"));
    formasPagamento = nome(QStringLiteral("TmpVendasFormasPagamento_"));
}

TabelasVenda TabelasVenda::DaEstacao()
{
    return TabelasVenda(funcoes::NumeroEstacao());
}

// Creates what is missing and returns the error messages; an empty list means success. Existing
// tables are left as they are, apart from the header's extra column.
QStringList CriarTabelas(const TabelasVenda& t, QSqlDatabase db)
{
    const auto L = [](const char* s) { return QString::fromLatin1(s); };
    // Each entry pairs a table name with its statements in running order. The header copies the
    // columns of vendas1 through a query that returns no rows; CREATE TABLE AS brings neither
    // defaults nor keys, so they are added afterwards. With numero defaulting to 1 and being the
    // primary key, a second header inserted without a number is refused. The names are pointers
    // into `t`, used only within this call.
    const std::vector<std::pair<const QString*, QStringList>> defs = {
        {&t.vendas1,
         {QStringLiteral("CREATE TABLE  ") + t.vendas1 + QStringLiteral(" AS (SELECT * FROM vendas1 WHERE 1 = -1)"),
          QStringLiteral("ALTER TABLE   ") + t.vendas1 + QStringLiteral(" ALTER COLUMN NUMERO SET DEFAULT 1"),
          QStringLiteral("ALTER TABLE   ") + t.vendas1 + QStringLiteral(" ADD CONSTRAINT ") + t.vendas1 +
              QStringLiteral("_PKEY PRIMARY KEY (NUMERO)"),
          QStringLiteral("ALTER TABLE   ") + t.vendas1 + QLatin1String(kVersoesPuxadas)}},
        {&t.vendas2, {QStringLiteral("CREATE TABLE ") + t.vendas2 + L(kItens)}},
        {&t.vendas3,
         {QStringLiteral("CREATE TABLE ") + t.vendas3 +
          QStringLiteral(" (pk serial primary key, vencimento date, valor numeric(14,2),  numero_parcela Integer) ")}},
        {&t.vendas4,
         {QStringLiteral("CREATE TABLE ") + t.vendas4 +
          QStringLiteral(" (pk serial primary key, vencimento date, valor numeric(14,2))")}},
        {&t.vendas5, {QStringLiteral("CREATE TABLE ") + t.vendas5 + L(kCheques)}},
        {&t.vendas6, {QStringLiteral("CREATE TABLE ") + t.vendas6 + L(kServicos)}},
        {&t.grade,
         {QStringLiteral("CREATE TABLE ") + t.grade +
          QStringLiteral(" (pk serial primary key, codigo_produto bigint, codigo_tamanho Integer, codigo_cor Integer, "
                         "qtd Integer)")}},
        {&t.lote,
         {QStringLiteral("CREATE TABLE ") + t.lote +
          QStringLiteral(" (pk serial primary key, codigo_produto bigint, lote varchar(20), lote_pk Integer, qtD "
                         "numeric(10,4),entregue boolean)")}},
        {&t.boleto, {QStringLiteral("CREATE TABLE ") + t.boleto + L(kBoleto)}},
        {&t.cashback,
         {QStringLiteral("CREATE TABLE ") + t.cashback +
          QStringLiteral(" (NUMERO Integer, PK_VENDAS2 Integer, CODIGO_CASHBACK Integer, VALOR_PORC NUMERIC(14,2), "
                         "VALOR_TOTAL NUMERIC(14,2), VALOR_RATEIO NUMERIC(14,2), VALOR_GERAR_TOTAL NUMERIC(14,2), "
                         "DIAS_LIBERAR Integer, PRIMARY KEY (NUMERO, PK_VENDAS2, CODIGO_CASHBACK))")}},
        {&t.formasPagamento,
         {QStringLiteral("CREATE TABLE ") + t.formasPagamento +
          QStringLiteral(" (PK SERIAL PRIMARY KEY, NUMERO INTEGER, ID_GRUPO_FORMA_PAGAMENTO INTEGER, "
                         "ID_FORMA_PAGAMENTO INTEGER, VALOR NUMERIC(14,2), PARCELAS_CARTAO_CREDITO INTEGER)")}},
    };
    std::vector<funcoes::DefinicaoTabela> tabelas;
    for (const auto& [nome, sqls] : defs) tabelas.emplace_back(*nome, sqls);
    // the screen asks at every opening: one question for all of them
    QStringList erros = funcoes::CriarTabelasQueFaltam(tabelas, db);
    // a header table made by an earlier release has no column for the pulled origins' versions
    if (erros.isEmpty() && !funcoes::CampoExiste(t.vendas1, QStringLiteral("versoes_puxadas"), db)) {
        // Reached only when the creation gave no errors, so the header table exists. A table
        // created just now already has the column and skips this.
        try {
            funcoes::ExecuteSQL(QStringLiteral("ALTER TABLE ") + t.vendas1 + QLatin1String(kVersoesPuxadas), db);
        } catch (const Exception& e) {
            // The failure joins the list instead of being thrown, so the caller handles both kinds
            // of error in one way.
            erros << QStringLiteral("Não foi possível acrescentar a coluna versoes_puxadas à tabela %1: %2")
                         .arg(t.vendas1.toLower(), e.Message());
        }
    }
    return erros;
}

// Empties every table that Todas lists, by passing the full list to the selective version below.
void LimparTabelasTMP(const TabelasVenda& t, QSqlDatabase db)
{
    QStringList todas;
    for (const QString* n : t.Todas()) todas << *n;
    LimparTabelasTMP(t, db, todas);
}

// Gives the statements without running them, so a caller can send them along with others.
QStringList SqlLimparTabelasTMP(const TabelasVenda& t, const QStringList& tabelas)
{
    // The loop runs over the station's tables and not over the request, so the order is that of
    // Todas, a name given twice yields one DELETE, and an unknown name yields nothing. The
    // comparison is case-sensitive: "tmpvendas2_3" does not match TmpVendas2_3. DELETE leaves the
    // serial sequences alone, so new rows continue the old pk numbers.
    QStringList sqls;
    // Only names of this station's tables reach the statement.
    for (const QString* n : t.Todas())
        if (tabelas.contains(*n)) sqls << QStringLiteral("DELETE FROM ") + *n;
    return sqls;
}

void LimparTabelasTMP(const TabelasVenda& t, QSqlDatabase db, const QStringList& tabelas)
{
    const QStringList sqls = SqlLimparTabelasTMP(t, tabelas);
    // All the deletes go in one call. When no requested name matched, nothing is sent.
    if (!sqls.isEmpty()) funcoes::ExecuteSQL(sqls.join(QStringLiteral(";\n")), db);
}

namespace {
// First half of the two-part lock key; the station's number is the second. Reserving and releasing
// must use the same value, and another use of advisory locks in this database must choose a
// different one.
constexpr int kChaveEstacao = 610100;
}

// Tries to take the station for this connection and returns at once: false means another session
// holds it. The lock belongs to the session and not to a transaction, so a rollback does not
// release it, but closing the connection does. Locks taken twice by one session are counted and
// need two releases.
bool ReservarEstacao(int estacao, QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(:k, :e)"),
                             {{":k", kChaveEstacao}, {":e", estacao}}, db)
        .toBool();
}

// Must run on the connection that made the reservation, because PostgreSQL lets only the holding
// session release it. The answer is ignored: releasing a lock that is not held returns false with
// a server warning, and the caller is not told.
void LiberarEstacao(int estacao, QSqlDatabase db)
{
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(:k, :e)"), {{":k", kChaveEstacao}, {":e", estacao}},
                      db);
}

}  // namespace UFuncoesVendas
