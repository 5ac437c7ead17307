/*
 * Describes the supplier register, fills its record from a public company lookup, lists a
 * supplier's paid, open and overdue bills, and loads and stores the customer parameters of a
 * station. CadastroFornecedores only builds a declaration; its callbacks run later, with the
 * controller of the open record. ConsultarFornecedor passes the lookup's answer through
 * DadosFornecedor and writes the result into that controller. AbaFinanceiroFornecedor supplies the
 * SQL of a tab and ConsultaFinanceiroFornecedor binds and runs it. Column names tie these parts
 * together as plain strings, so renaming one means changing the field list, the mapping and the
 * lookup's column list.
 */
#include "finance/receivables/fornecedores.h"

#include "registries/cadastros/cadastros.h"
#include "registries/consulta.h"
#include "registries/controlador.h"
#include "registries/servicos_shell.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ContasReceber {

using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Recusa;

const QString kInformeFantasia = QStringLiteral("Informe o  nome Fantasia para continuar!");
const QString kInformeRazao = QStringLiteral("Informe o Razão Social para continuar!");

namespace {

// Column names are plain ASCII, while labels carry accents and are therefore read as UTF-8. The
// masked fields below pass 0 as limite, since their mask already fixes the length.
CampoDeclarado campoFornecedor(const char* coluna, const char* rotulo, int limite, const QString& mascara = {})
{
    CampoDeclarado c = registries::CampoTexto(QString::fromLatin1(coluna), QString::fromUtf8(rotulo), limite);
    c.mascara = mascara;
    return c;
}

// The columns that the company lookup overwrites. Each needs a key of the same name in
// DadosFornecedor: a missing one would read as empty and blank the field. cnpj, inscricao, fax and
// nome_contato are not listed, so what the user typed there stays.
const char* const kColunasConsultaFornecedor[] = {"nome", "nome_fantasia", "endereco", "obs", "bairro",
                                                  "cep",  "cidade",        "estado",   "telefone", "email"};

}  // namespace

registries::RegistroDeclaracao CadastroFornecedores()
{
    registries::RegistroDeclaracao d = registries::Declaracao(
        QStringLiteral("TFrmCadastroFornecedores"), QStringLiteral("Cadastro De Fornecedores"), QStringLiteral("fornecedores"));
    d.mascarasGenericas = false;
    // Built apart from the list because it is the one field with maiusculas turned off: an e-mail
    // keeps the case it was typed in.
    CampoDeclarado email = campoFornecedor("email", "E-mail", 60);
    email.maiusculas = false;
    d.campos = {registries::CampoCodigo(),
                campoFornecedor("cnpj", "CNPJ", 0, registries::kMascaraCNPJ),
                campoFornecedor("inscricao", "Inscrição", 20),
                campoFornecedor("nome_fantasia", "Nome Fantasia", 45),
                campoFornecedor("nome", "Razão Social", 45),
                campoFornecedor("endereco", "Endereço", 45),
                campoFornecedor("bairro", "Bairro", 25),
                campoFornecedor("cidade", "Cidade", 25),
                campoFornecedor("estado", "Estado", 2),
                campoFornecedor("cep", "CEP", 0, registries::kMascaraCEP),
                campoFornecedor("telefone", "Telefone", 0, registries::kMascaraCelular),
                campoFornecedor("fax", "Celular", 0, registries::kMascaraCelular),
                campoFornecedor("nome_contato", "Pessoa Contato", 45),
                campoFornecedor("obs", "Observação", 60),
                email};
    // Inclusion and alteration both start at the CNPJ, the field the company lookup reads.
    d.focoInclusao = d.focoAlteracao = QStringLiteral("cnpj");
    d.pesquisaAoSair = true;
    d.mensagemFalhaExclusao = QStringLiteral("Não É Possível Excluir Este Registro !");
    // The fixed expenses would go with the supplier (the schema cascades): refused like the others.
    d.dependentes = {{QStringLiteral("pagar"), QStringLiteral("codigo_fornecedor"), QStringLiteral("contas a pagar")},
                     {QStringLiteral("pagamentos1"), QStringLiteral("codigo_fornecedor"), QStringLiteral("pagamentos")},
                     {QStringLiteral("entrad1"), QStringLiteral("codigo_fornecedor"), QStringLiteral("entradas de produtos")},
                     {QStringLiteral("despesasfixas"), QStringLiteral("codigo_fornecedor"), QStringLiteral("despesas fixas")},
                     {QStringLiteral("produto_fornecedor"), QStringLiteral("codigo_fornecedor"), QStringLiteral("produtos")}};
    // Gives the first refusal found, with the message and the column it concerns; nullopt accepts
    // the record. The text is trimmed first, so a name made only of spaces counts as blank. When
    // both names are blank, only the trade name is reported.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(QStringLiteral("nome_fantasia")).trimmed().isEmpty())
            return Recusa{kInformeFantasia, QStringLiteral("nome_fantasia")};
        if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty()) return Recusa{kInformeRazao, QStringLiteral("nome")};
        return std::nullopt;
    };
    // The CNPJ is searched whole, in the editor's one form.
    d.pesquisaEspecial = [](const registries::ColunaInfo& coluna, const QString& chave) -> std::optional<registries::ConsultaPesquisa> {
        // nullopt leaves the other columns to the register's ordinary search.
        if (coluna.nome != QLatin1String("cnpj")) return std::nullopt;
        return registries::ConsultaPesquisa{QStringLiteral("SELECT * FROM fornecedores WHERE cnpj = :nvalor "),
                                            {{QStringLiteral(":nvalor"), registries::FormataCNPJ(chave)}}};
    };
    return d;
}

// Translates the lookup's keys into the supplier's columns: fantasia becomes nome_fantasia,
// municipio cidade, uf estado, and complemento goes to obs. A key absent from the answer gives an
// empty string.
QVariantMap DadosFornecedor(const QVariantMap& empresa)
{
    auto v = [&empresa](const char* k) { return empresa.value(QString::fromLatin1(k)).toString(); };
    QString endereco = v("endereco");
    // The register has no column for the number, so it is joined to the street: "Rua A" and "10"
    // give "Rua A, 10". Without a number no comma is added.
    if (!v("numero").isEmpty()) endereco += QStringLiteral(", ") + v("numero");
    return {{QStringLiteral("nome"), v("nome")},         {QStringLiteral("nome_fantasia"), v("fantasia")},
            {QStringLiteral("endereco"), endereco},      {QStringLiteral("obs"), v("complemento")},
            {QStringLiteral("bairro"), v("bairro")},     {QStringLiteral("cep"), v("cep")},
            {QStringLiteral("cidade"), v("municipio")},  {QStringLiteral("estado"), v("uf")},
            {QStringLiteral("telefone"), v("telefone")}, {QStringLiteral("email"), v("email")}};
}

// True means the fields were filled; false means the record was not being edited or the lookup
// brought nothing, and then no field has been touched.
bool ConsultarFornecedor(ControladorRegistro& c)
{
    if (!c.Editando()) return false;
    const auto empresa = registries::Shell().ConsultaPublica(true, c.Texto(QStringLiteral("cnpj")));
    // Editing is tested again because the record may have left that state while the lookup ran,
    // and the values must not be written into it then.
    if (!empresa || !c.Editando()) return false;
    const QVariantMap dados = DadosFornecedor(*empresa);
    for (const char* col : kColunasConsultaFornecedor) {
        const QString k = QString::fromLatin1(col);
        QString valor = dados.value(k).toString();
        // A positive limit cuts the value before it is set: with 45, an address of 52 characters
        // loses its last 7. A limit of 0 leaves it whole.
        if (const int max = c.TamanhoMaximo(k); max > 0) valor = valor.left(max);
        // An empty value is written too, so the listed columns end up holding the lookup's answer
        // and not a mixture with earlier text.
        c.SetValor(k, valor);
    }
    return true;
}

// A station without a stored row gets the defaults of the struct.
ParametrosClientes ParametrosClientes::Ler(QSqlDatabase db, int estacao)
{
    ParametrosClientes p;
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT obriga_cpf_cnpj, obriga_endereco, obriga_telefone, pedir_senha_para_alterar, "
                                    "adicionar_colunas_contapagas FROM parametros_clientes WHERE estacao = :pEst"),
                     {{QStringLiteral(":pEst"), estacao}});
    if (!q.next()) return p;
    p.obrigaCpfCnpj = q.value(0).toBool();
    // These two settings are kept as text. Only "True", in that case and apart from outer spaces,
    // turns them on; NULL, "true" or "1" read as off.
    p.obrigaEndereco = q.value(1).toString().trimmed() == QLatin1String("True");
    p.obrigaTelefone = q.value(2).toString().trimmed() == QLatin1String("True");
    p.pedirSenhaParaAlterar = q.value(3).toBool();
    // NULL counts as on here, unlike the other settings, so a row where this column was never
    // filled in still adds the columns.
    p.adicionarColunasContaPagas = q.value(4).isNull() || q.value(4).toBool();
    return p;
}

// Keeps one row for each station: the first save inserts it, later ones update it in place. ON
// CONFLICT relies on a unique constraint on estacao.
void ParametrosClientes::Gravar(QSqlDatabase db, int estacao) const
{
    // Writes exactly the words that Ler compares with, so the two must change together.
    auto texto = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO parametros_clientes (estacao, obriga_cpf_cnpj, obriga_endereco, obriga_telefone, "
                       "pedir_senha_para_alterar, adicionar_colunas_contapagas) VALUES (:pEst, :p1, :p2, :p3, :p4, :p5) "
                       "ON CONFLICT (estacao) DO UPDATE SET obriga_cpf_cnpj = EXCLUDED.obriga_cpf_cnpj, obriga_endereco = "
                       "EXCLUDED.obriga_endereco, obriga_telefone = EXCLUDED.obriga_telefone, pedir_senha_para_alterar = "
                       "EXCLUDED.pedir_senha_para_alterar, adicionar_colunas_contapagas = "
                       "EXCLUDED.adicionar_colunas_contapagas"),
        {{QStringLiteral(":pEst"), estacao},
         {QStringLiteral(":p1"), obrigaCpfCnpj},
         {QStringLiteral(":p2"), texto(obrigaEndereco)},
         {QStringLiteral(":p3"), texto(obrigaTelefone)},
         {QStringLiteral(":p4"), pedirSenhaParaAlterar},
         {QStringLiteral(":p5"), adicionarColunasContaPagas}},
        db);
}

// Gives the title, the SQL and the grid columns of one tab: 0 paid, 1 open, 2 overdue. The column
// names in the grid must match those the SELECT returns, aliases included, as with
// data_recebimento. Another number gives an empty declaration, which ConsultaFinanceiroFornecedor
// recognises by its empty SQL.
registries::AbaHistorico AbaFinanceiroFornecedor(int aba)
{
    using registries::ColunaGrade;
    // Shared by the open and overdue tabs. Their queries also return lancamento, which is not
    // among the columns shown.
    const QList<ColunaGrade> aPagar{{QStringLiteral("emissao"), QStringLiteral("Emissão")},
                                    {QStringLiteral("vencimento"), QStringLiteral("Vencimento")},
                                    {QStringLiteral("documento"), QStringLiteral("Documento")},
                                    {QStringLiteral("valor"), QStringLiteral("Valor R$")}};
    switch (aba) {
    case 0:
        // Only payments with estornado = 'N' are listed, so reversed ones do not appear as paid.
        // Within a day they follow the order of lancamento.
        return {QStringLiteral("Contas Pagas"),
                QStringLiteral("SELECT lancamento, numero, data AS data_recebimento, total, historico FROM pagamentos1 WHERE "
                               "codigo_fornecedor = :pCLI AND estornado = 'N' ORDER BY data, lancamento"),
                {{QStringLiteral("lancamento"), QStringLiteral("Lançamento")},
                 {QStringLiteral("numero"), QStringLiteral("Numero")},
                 {QStringLiteral("data_recebimento"), QStringLiteral("Data Pagamento")},
                 {QStringLiteral("total"), QStringLiteral("Total Pago")},
                 {QStringLiteral("historico"), QStringLiteral("Histórico")}}};
    case 1:
        return {QStringLiteral("Contas a Pagar"),
                QStringLiteral("SELECT lancamento, emissao, vencimento, documento, valor FROM pagar WHERE pago = 'N' AND "
                               "codigo_fornecedor = :pCLI ORDER BY vencimento, lancamento"),
                aPagar};
    case 2:
        // Overdue: due before today (one due today is not late yet).
        return {QStringLiteral("Contas em Atraso"),
                QStringLiteral("SELECT lancamento, emissao, vencimento, documento, valor FROM pagar WHERE pago = 'N' AND "
                               "vencimento < :pHOJE AND codigo_fornecedor = :pCLI ORDER BY vencimento, lancamento"),
                aPagar};
    default: return {};
    }
}

QList<QVariantMap> ConsultaFinanceiroFornecedor(int aba, int codigoFornecedor, const QDate& hoje, QSqlDatabase db)
{
    const registries::AbaHistorico a = AbaFinanceiroFornecedor(aba);
    // An unknown tab yields an empty list without reaching the database.
    if (a.sql.isEmpty()) return {};
    funcoes::Parametros ps{{QStringLiteral(":pCLI"), codigoFornecedor}};
    // The date is bound only when the SQL names it, which is the case for the overdue tab alone;
    // on the other two hoje has no effect. A new tab that uses :pHOJE needs no change here.
    if (a.sql.contains(QLatin1String(":pHOJE"))) ps.emplace_back(QStringLiteral(":pHOJE"), hoje);
    return registries::LerLinhas({a.sql, ps}, db);
}

}  // namespace ContasReceber
