/*
 * Reads the whole customer or product table and writes it as a one-sheet workbook, then can send
 * the saved file by FTP. A static column table drives the heading row, the SELECT list and the
 * cell types alike, so one index means the same column in all three. The file path is worked out
 * by one function from the options, and the export returns it for the upload to use. Export
 * failures are thrown, while an upload failure comes back as text. The account is read from the
 * settings on its own, so the upload can be called apart from the export.
 */
#include "exchange/planilhas/exportacao_planilha.h"

#include "platform/exception.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "reports/planilha.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace exchange {

namespace {

// Codigo is written as a whole number and Numero with the decimals the database gave; Data becomes
// dd/MM/yyyy text, the form the import parses.
enum class TipoExportado { Texto, Numero, Codigo, Data };

// `campo` goes unquoted into the SELECT, so it must be a plain column name or expression; `titulo`
// is decoded as UTF-8.
struct ColunaExportada {
    const char* titulo;
    double largura;
    const char* campo;
    TipoExportado tipo;
};

// The position is the contract with the import, which reads by column number and not by heading:
// "nome_cidade" is the 14th entry here and the import takes the city from column 14. Inserting or
// moving an entry shifts what is read back.
const ColunaExportada kColunasClientes[] = {
    {"CÓDIGO", 22, "codigo", TipoExportado::Codigo},          {"NOME / RAZÃO SOCIAL", 45, "nome", TipoExportado::Texto},
    {"NOME FANTASIA", 45, "fantasia", TipoExportado::Texto},  {"TELEFONE", 15, "telefone", TipoExportado::Texto},
    {"RG", 16, "rg", TipoExportado::Texto},                   {"CPF", 16, "cpf", TipoExportado::Texto},
    {"CNPJ", 20, "cnpj", TipoExportado::Texto},               {"DATA  nascIMENTO", 18, "nascimento", TipoExportado::Data},
    {"inscRIÇÃO ESTADUAL", 16, "ie", TipoExportado::Texto},   {"ENDEREÇO", 45, "endereco", TipoExportado::Texto},
    {"NÚMERO", 10, "numero", TipoExportado::Texto},           {"BAIRRO", 16, "bairro", TipoExportado::Texto},
    {"CEP", 14, "cep", TipoExportado::Texto},                 {"CIDADE", 16, "nome_cidade", TipoExportado::Texto},
    {"ESTADO", 10, "nome_estado", TipoExportado::Texto},      {"EMAIL", 40, "email", TipoExportado::Texto},
    {"OBSERVAÇÃO", 40, "obs", TipoExportado::Texto},
};

// 21 entries, filling sheet columns 0 to 20; "estoque" is the 10th, where the import looks for the
// stock. The company columns start at the fixed index 21, so a new entry here also means moving
// those.
const ColunaExportada kColunasProdutos[] = {
    {"CÓDIGO", 22, "codigo", TipoExportado::Codigo},
    {"DESCRICAO", 45, "nome", TipoExportado::Texto},
    {"UN", 45, "un", TipoExportado::Texto},
    {"CUSTO", 10, "custo", TipoExportado::Numero},
    {"% marGEM DE LUCRO", 16, "ml", TipoExportado::Numero},
    {"PREÇO À VISTA", 16, "preco_vista", TipoExportado::Numero},
    {"% JUROS PRAZO", 16, "juros", TipoExportado::Numero},
    {"PREÇO À PRAZO", 16, "preco_prazo", TipoExportado::Numero},
    {"PONTO DE PEDIDO", 16, "ponto_pedido", TipoExportado::Numero},
    {"QTD EM ESTOQUE", 16, "estoque", TipoExportado::Numero},
    {"DATA DA ÚLTIMA ENTRADA", 16, "ultima_entrada", TipoExportado::Data},
    {"DATA DA ÚLTIMA SAÍDA", 16, "ultima_saida", TipoExportado::Data},
    {"GRUPO", 16, "grupo", TipoExportado::Texto},
    {"SUBGRUPO", 16, "subgrupo", TipoExportado::Texto},
    {"ORIGEM", 16, "classifica_origem", TipoExportado::Texto},
    {"NCM", 16, "ncm", TipoExportado::Texto},
    {"PERFIL FISCAL NFe", 16, "codigo_perfil_fiscal", TipoExportado::Codigo},
    {"PERFIL FISCAL CFe", 16, "codigo_perfil_fiscal_sat", TipoExportado::Codigo},
    {"CEST", 16, "cest", TipoExportado::Texto},
    {"GETIN", 16, "codigo_ean", TipoExportado::Texto},
    {"CÓDIGO FABRICANTE", 16, "codigo_fabricante", TipoExportado::Texto},
};

// Two sections, positive and negative: the second puts the amount in parentheses, and `_)` in the
// first leaves the width of a parenthesis so both line up.
const char* kMoeda = "\"R$ \"#,##0.00_);(\"R$ \"#,##0.00)";

// Makes the CNPJ usable as a file name, since its slash would be taken for a folder:
// "00.000.000/0001-00" gives "00000000000100".
QString semPontuacaoCnpj(QString s)
{
    for (QChar c : {QChar(u'.'), QChar(u'-'), QChar(u'/'), QChar(u'\\')}) s.remove(c);
    return s;
}

// The count comes from the array's type, so this takes the table itself and not the `cols`
// pointer. Headings occupy row 0, which is why the records start at row 1.
template <size_t N>
void cabecalho(relatorios::Planilha& p, const ColunaExportada (&cols)[N], const relatorios::FormatoCelula& f)
{
    for (size_t c = 0; c < N; ++c) {
        p.texto(0, int(c), QString::fromUtf8(cols[c].titulo), f);
        p.largura(int(c), cols[c].largura);
    }
}

QString listaCampos(const ColunaExportada* cols, size_t n)
{
    QStringList r;
    for (size_t i = 0; i < n; ++i) r << QString::fromLatin1(cols[i].campo);
    return r.join(QStringLiteral(", "));
}

void celula(relatorios::Planilha& p, int linha, int coluna, TipoExportado tipo, const QVariant& v)
{
    // A null leaves the cell unwritten, unlike a zero, which is written; the import turns a blank
    // number or date back into null.
    if (v.isNull()) return;
    switch (tipo) {
    case TipoExportado::Codigo:
        p.numero(linha, coluna, QString::number(v.toLongLong()));
        return;
    case TipoExportado::Numero:
        p.numero(linha, coluna, v.toString());
        return;
    case TipoExportado::Data:
        p.texto(linha, coluna, v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        return;
    case TipoExportado::Texto:
        p.texto(linha, coluna, v.toString());
        return;
    }
}

// Runs a query of one value and returns it as text, so the amount doesn't pass through a double.
// With no sales today the sum is null and the query's coalesce gives 0.
QString total(QSqlDatabase db, const char* sql)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QString::fromLatin1(sql));
    return q.next() ? q.value(0).toString() : QStringLiteral("0");
}

}  // namespace

QString ArquivoExportacaoPlanilha(const OpcoesExportacaoPlanilha& o)
{
    const QString pasta = o.pasta.trimmed().isEmpty() ? platform::dataDir() : o.pasta.trimmed();
    QString nome;
    // Customers take precedence: with both options on, the name is still Clientes.xls, and
    // `empresa` in the export follows the same rule.
    if (o.clientes) nome = QStringLiteral("Clientes.xls");
    else if (o.mostraCNPJ) nome = semPontuacaoCnpj(o.cnpj) + QStringLiteral(".xls");
    else nome = QStringLiteral("Produtos.xls");
    return QDir(pasta).filePath(nome);
}

QString ExportarPlanilha(QSqlDatabase db, const OpcoesExportacaoPlanilha& o, const ProgressoExportacao& progresso)
{
    const QString arquivo = ArquivoExportacaoPlanilha(o);
    // Checked before any query runs, so a wrong folder is reported at once; the folder is not
    // created.
    if (!QDir(QFileInfo(arquivo).path()).exists())
        throw Exception(QStringLiteral("A pasta %1 não existe: escolha a pasta onde a planilha será gravada.")
                            .arg(QDir::toNativeSeparators(QFileInfo(arquivo).path())));
    const ColunaExportada* cols = o.clientes ? kColunasClientes : kColunasProdutos;
    const size_t n = o.clientes ? std::size(kColunasClientes) : std::size(kColunasProdutos);
    const bool empresa = o.mostraCNPJ && !o.clientes;

    // written aside and put in place whole: the saved file is the one the upload sends
    const QString temporario = relatorios::ArquivoAoLado(arquivo);
    relatorios::Planilha p(temporario, empresa ? QStringLiteral("Plan1") : QString::fromLatin1(o.clientes ? "clientes" : "produtos"));
    relatorios::FormatoCelula titulo;
    titulo.negrito = true;
    titulo.centralizado = true;
    titulo.borda = true;
    if (o.clientes) cabecalho(p, kColunasClientes, titulo);
    else cabecalho(p, kColunasProdutos, titulo);
    if (empresa) {
        relatorios::FormatoCelula moeda;
        moeda.formatoNumero = QString::fromLatin1(kMoeda);
        const char* titulos[] = {"TOTAL DE VENDAS", "PAGAMENTOS EM DINHEIRO", "PAGAMENTOS EM CARTÃO", "CNPJ", "RAZÃO SOCIAL"};
        for (int c = 0; c < 5; ++c) {
            p.texto(0, 21 + c, QString::fromUtf8(titulos[c]), titulo);
            p.largura(21 + c, 16);
        }
        // The totals stand once, in row 1 beside the first product, and are there even when no
        // product follows. "Today" is the database server's date.
        p.numero(1, 21, total(db, "select coalesce(sum(total),0) as total from vendas1 where emissao = current_date"), moeda);
        p.numero(1, 22, total(db, "select coalesce((sum(dinheiro) - sum(troco)),0) as dinheiro from vendas1 where emissao = current_date"),
                 moeda);
        p.numero(1, 23, total(db, "select coalesce(sum(cartao),0) as cartao from vendas1 where emissao = current_date"), moeda);
    }

    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The count serves only as the progress total; the loop below ends by the cursor.
    funcoes::Executa(q, QStringLiteral("SELECT count(*) FROM ") + (o.clientes ? QStringLiteral("clientes") : QStringLiteral("produtos")));
    const int linhas = q.next() ? q.value(0).toInt() : 0;
    // Must be set before the query it applies to is executed; rows are read once in order, so the
    // result need not be kept for going back.
    q.setForwardOnly(true);
    funcoes::Executa(q, QStringLiteral("SELECT %1 FROM %2 ORDER BY codigo")
                            .arg(listaCampos(cols, n), o.clientes ? QStringLiteral("clientes") : QStringLiteral("produtos")));
    int linha = 1;
    while (q.next()) {
        // Field c of the result is column c of the sheet because the SELECT was built from the
        // same `cols`.
        for (size_t c = 0; c < n; ++c) celula(p, linha, int(c), cols[c].tipo, q.value(int(c)));
        if (empresa) {
            p.texto(linha, 24, o.cnpj);
            p.texto(linha, 25, o.razaoSocial);
        }
        // With the headings in row 0, the sheet row is also the number of records done: row 1 is
        // the first.
        if (progresso) progresso(linha, linhas);
        ++linha;
    }
    QString erro;
    if (!p.salvar(&erro)) {
        // The temporary file is removed on either failure; `arquivo` itself is not touched before
        // PorNoLugar.
        QFile::remove(temporario);
        throw Exception(QStringLiteral("A planilha não pôde ser gravada em %1: %2").arg(QDir::toNativeSeparators(arquivo), erro));
    }
    if (!relatorios::PorNoLugar(temporario, arquivo)) {
        QFile::remove(temporario);
        throw Exception(QStringLiteral("A planilha não pôde ser gravada em %1.").arg(QDir::toNativeSeparators(arquivo)));
    }
    return arquivo;
}

platform::OpcoesFtp ContaFtpPlanilhas()
{
    const QString g = QStringLiteral("Planilhas");
    platform::OpcoesFtp c;
    // Trimmed so that a host of blanks counts as not configured in EnviarPlanilhaFtp.
    c.host = platform::Settings::value(g, QStringLiteral("ServidorFTP")).toString().trimmed();
    c.porta = platform::Settings::value(g, QStringLiteral("PortaFTP"), 21).toInt();
    c.usuario = platform::Settings::value(g, QStringLiteral("UsuarioFTP")).toString();
    // The stored password is in protected form and is revealed only here, so the returned account
    // holds it in clear: keep it out of messages and logs.
    c.senha = platform::Segredos::revelar(platform::Settings::value(g, QStringLiteral("SenhaFTP")).toString());
    c.exigirTls = platform::Settings::value(g, QStringLiteral("ExigirTLS"), false).toBool();
    c.arquivoCA = platform::Settings::value(g, QStringLiteral("ArquivoCA")).toString();
    return c;
}

QString EnviarPlanilhaFtp(const platform::OpcoesFtp& conta, const QString& arquivo)
{
    // Without a host no connection is tried, and the message names the setting to fill in.
    if (conta.host.isEmpty())
        return QStringLiteral("não Foi Possivel se Conectar ao Servidor Remoto!\rO servidor FTP das planilhas não está configurado "
                              "(Planilhas/ServidorFTP).");
    const platform::ResultadoFtp r = platform::EnviarFtp(conta, arquivo, QFileInfo(arquivo).fileName());
    if (r.ok) return QString();
    return QStringLiteral("não Foi Possivel se Conectar ao Servidor Remoto!\rVerifique os dados da Conexão e tente  novamente mais tarde\r") +
           r.erro;
}

}  // namespace exchange
