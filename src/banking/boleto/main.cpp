// qvr-boleto: the slip engine from the command line, for checks from outside the program.
//   qvr-boleto calcular <títulos.tsv> <pasta>   nosso número, digit, boxes, free field, barcode and line per row
//   qvr-boleto remessa <títulos.tsv> <pasta> [número] [c400|c240]   the remittance file of the rows
//   qvr-boleto retorno <arquivo> <pasta> [TipoCobranca]   the titles read, with the notices of the read
//   qvr-boleto imprimir <títulos.tsv> <pasta> [--layout lCarne] [--indice N] [--filtro pdf|html|jpg]
//       the slips of the rows (one bank per table) as "boletos.pdf", "boletos.html" or one JPEG per page
// The table's first line names its columns by the slip's properties; exit 0 when every row went
// through, 2 when some row failed (its message in the output), 1 when the file or the call is wrong.

#include "banking/core/boleto.h"
#include "platform/gravacao_inteira.h"
#include "banking/print/boletofcfortes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Thrown for what spoils the whole call (the table, an option, a write) outside the loops that
// catch a row's error, so it reaches main and ends in exit 1. A bad value in a row is a plain
// Exception instead.
class ErroArquivo : public Exception {
public:
    using Exception::Exception;
};

struct Tabela {
    QStringList colunas;
    QList<QStringList> linhas;
};

// The beneficiary's columns, for which imprimir also demands a single value over the whole table.
// A name added here needs its line in aplicarLinha too, or lerTabela would accept the column and
// its values would be dropped without a word.
const QStringList kColunasCedente = {
    QStringLiteral("Nome"), QStringLiteral("CodigoCedente"), QStringLiteral("CodigoTransmissao"), QStringLiteral("Agencia"),
    QStringLiteral("AgenciaDigito"), QStringLiteral("Conta"), QStringLiteral("ContaDigito"), QStringLiteral("Modalidade"),
    QStringLiteral("Convenio"), QStringLiteral("TipoInscricao"), QStringLiteral("CNPJCPF"), QStringLiteral("ResponEmissao"),
    QStringLiteral("Operacao"), QStringLiteral("DigitoVerificadorAgenciaConta"),
    // the carteira's kind (tctEletronica: the electronic registered charging of some banks)
    QStringLiteral("TipoCarteira"),
    // the bank's file layout version, where its digit or records depend on it
    QStringLiteral("LayoutVersaoArquivo"),
};
// The title's columns, free to differ from row to row; imprimir does not compare them.
const QStringList kColunasTitulo = {
    QStringLiteral("Carteira"), QStringLiteral("Vencimento"), QStringLiteral("DataDocumento"), QStringLiteral("ValorDocumento"),
    QStringLiteral("NumeroDocumento"), QStringLiteral("EspecieDoc"), QStringLiteral("SeuNumero"), QStringLiteral("NomeSacado"),
    QStringLiteral("SacadoCNPJCPF"), QStringLiteral("NossoNumero"),
    // what only the prints show; Mensagem and Detalhamento take their lines separated by "|"
    QStringLiteral("LocalPagamento"), QStringLiteral("Mensagem"), QStringLiteral("Detalhamento"), QStringLiteral("TotalParcelas"),
    QStringLiteral("Parcela"), QStringLiteral("Verso"), QStringLiteral("EMV"),
};

// Refuses the table at the first unknown column name: a misspelt one would otherwise look like an
// absent column, and its property would keep the default with no message.
Tabela lerTabela(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw ErroArquivo(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, f.errorString()));
    QString texto = QString::fromUtf8(f.readAll());
    // A byte order mark left at the start would become part of the first column's name and have it
    // refused as unknown.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    // Blank lines in the middle stay as rows, which keeps the row numbers of the messages in step
    // with the file; blank lines at the end are dropped, so a final line break adds no row.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    // A file of nothing but blank lines ends here too; takeFirst below needs at least one line.
    if (linhas.isEmpty()) throw ErroArquivo(QStringLiteral("%1 está vazio: a primeira linha deve nomear as colunas").arg(caminho));
    Tabela t;
    t.colunas = linhas.takeFirst().split(u'\t');
    // Names are trimmed, cells are not: aplicarLinha trims the values it converts and hands most
    // texts over as typed.
    for (QString &c : t.colunas) c = c.trimmed();
    for (const QString &c : t.colunas)
        if (c != QLatin1String("TipoCobranca") && !kColunasCedente.contains(c) && !kColunasTitulo.contains(c))
            throw ErroArquivo(QStringLiteral("Coluna desconhecida \"%1\" em %2. Colunas aceitas: TipoCobranca, %3, %4")
                                  .arg(c, caminho, kColunasCedente.join(QStringLiteral(", ")), kColunasTitulo.join(QStringLiteral(", "))));
    if (!t.colunas.contains(QLatin1String("TipoCobranca")))
        throw ErroArquivo(QStringLiteral("%1 não tem a coluna TipoCobranca (nome do tipo, como cobSicred, ou número do banco)").arg(caminho));
    for (const QString &l : linhas) t.linhas.append(l.split(u'\t'));
    return t;
}

// An integer is taken as a bank number and anything else as a member's name: "748" goes through
// GetTipoCobranca, "cobSicred" through MembroPorNome.
int tipoCobranca(const QString &valor)
{
    bool numero = false;
    const int n = valor.trimmed().toInt(&numero);
    if (numero) return RIDOzBoleto::GetTipoCobranca(n);
    const int m = MembroPorNome<RIDOzTipoCobranca>(valor.trimmed());
    if (m < 0) throw Exception(QStringLiteral("TipoCobranca \"%1\" desconhecido").arg(valor));
    return m;
}

// Blank text is no date, so a row that leaves a date column empty fails; so does "2024-02-30",
// which has the right form but is not in the calendar.
TDateTime data(const QString &texto, const QString &coluna)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw Exception(QStringLiteral("%1 \"%2\" não é uma data aaaa-mm-dd").arg(coluna, texto));
    return TDateTime::fromQDate(d);
}

// The row's bank and beneficiary on the component, then a new title with the row's values; the
// nosso número last, as its width depends on the rest.
RIDOzTitulo &aplicarLinha(RIDOzBoleto &b, const Tabela &t, const QStringList &linha)
{
    // A row shorter than the header reads as empty text in the columns it lacks, just like a blank
    // cell.
    const auto valor = [&](const QString &coluna) {
        const int i = t.colunas.indexOf(coluna);
        return i >= 0 && i < linha.size() ? linha[i] : QString();
    };
    // Asks about the header, not the cell: an absent column leaves the property untouched, while a
    // present but blank one overwrites a text property with empty text.
    const auto tem = [&](const QString &coluna) { return t.colunas.contains(coluna); };
    // Read without `tem`, since lerTabela has already refused a table that lacks this column.
    b.Banco().setTipoCobranca(tipoCobranca(valor(QStringLiteral("TipoCobranca"))));
    if (tem(QStringLiteral("LayoutVersaoArquivo"))) {
        bool ok = false;
        const int versao = valor(QStringLiteral("LayoutVersaoArquivo")).trimmed().toInt(&ok);
        // A blank cell fails here as well, since toInt does not accept empty text.
        if (!ok) throw Exception(QStringLiteral("LayoutVersaoArquivo \"%1\" não é um número").arg(valor(QStringLiteral("LayoutVersaoArquivo"))));
        b.Banco().setLayoutVersaoArquivo(versao);
    }
    RIDOzCedente &c = b.Cedente();
    // "pFisica" in any letter case gives pFisica; other text, a blank cell included, gives
    // pJuridica.
    if (tem(QStringLiteral("TipoInscricao")))
        c.setTipoInscricao(valor(QStringLiteral("TipoInscricao")).trimmed().compare(QLatin1String("pFisica"), Qt::CaseInsensitive) == 0 ? pFisica : pJuridica);
    if (tem(QStringLiteral("Nome"))) c.Nome = valor(QStringLiteral("Nome"));
    if (tem(QStringLiteral("CodigoCedente"))) c.CodigoCedente = valor(QStringLiteral("CodigoCedente"));
    if (tem(QStringLiteral("CodigoTransmissao"))) c.CodigoTransmissao = valor(QStringLiteral("CodigoTransmissao"));
    if (tem(QStringLiteral("Agencia"))) c.setAgencia(valor(QStringLiteral("Agencia")));
    if (tem(QStringLiteral("AgenciaDigito"))) c.AgenciaDigito = valor(QStringLiteral("AgenciaDigito"));
    if (tem(QStringLiteral("Conta"))) c.setConta(valor(QStringLiteral("Conta")));
    if (tem(QStringLiteral("ContaDigito"))) c.ContaDigito = valor(QStringLiteral("ContaDigito"));
    if (tem(QStringLiteral("Modalidade"))) c.Modalidade = valor(QStringLiteral("Modalidade"));
    if (tem(QStringLiteral("Convenio"))) c.Convenio = valor(QStringLiteral("Convenio"));
    if (tem(QStringLiteral("Operacao"))) c.Operacao = valor(QStringLiteral("Operacao"));
    if (tem(QStringLiteral("DigitoVerificadorAgenciaConta"))) c.DigitoVerificadorAgenciaConta = valor(QStringLiteral("DigitoVerificadorAgenciaConta"));
    if (tem(QStringLiteral("CNPJCPF"))) c.setCNPJCPF(valor(QStringLiteral("CNPJCPF")));
    if (tem(QStringLiteral("TipoCarteira"))) {
        const int k = MembroPorNome<RIDOzTipoCarteira>(valor(QStringLiteral("TipoCarteira")).trimmed());
        // The index is tested before the cast, as a negative one would give a value that is no
        // member of the enumeration. ResponEmissao below follows the same rule.
        if (k < 0) throw Exception(QStringLiteral("TipoCarteira \"%1\" desconhecido").arg(valor(QStringLiteral("TipoCarteira"))));
        c.TipoCarteira = static_cast<RIDOzTipoCarteira>(k);
    }
    if (tem(QStringLiteral("ResponEmissao"))) {
        const int r = MembroPorNome<RIDOzResponEmissao>(valor(QStringLiteral("ResponEmissao")).trimmed());
        if (r < 0) throw Exception(QStringLiteral("ResponEmissao \"%1\" desconhecido").arg(valor(QStringLiteral("ResponEmissao"))));
        c.ResponEmissao = static_cast<RIDOzResponEmissao>(r);
    }
    // The title joins the component's list before it has any value. When a later line throws, it
    // stays there half filled, so the caller must give up that component: remessa and imprimir
    // stop at once, and calcular uses a new one for each row.
    RIDOzTitulo &tit = *b.CriarTituloNaLista();
    if (tem(QStringLiteral("Carteira"))) tit.setCarteira(valor(QStringLiteral("Carteira")));
    if (tem(QStringLiteral("Vencimento"))) tit.setVencimento(data(valor(QStringLiteral("Vencimento")), QStringLiteral("Vencimento")));
    if (tem(QStringLiteral("DataDocumento"))) tit.DataDocumento = data(valor(QStringLiteral("DataDocumento")), QStringLiteral("DataDocumento"));
    if (tem(QStringLiteral("ValorDocumento"))) {
        const QString v = valor(QStringLiteral("ValorDocumento")).trimmed();
        // A comma is refused before any conversion, so "1234,56" and "1.234,56" both fail and a
        // value typed the Brazilian way cannot be read as another amount.
        bool ok = !v.contains(u',');
        const Currency c2 = ok ? Currency::fromString(v, &ok) : Currency();
        if (!ok) throw Exception(QStringLiteral("ValorDocumento \"%1\" não é um valor com ponto decimal (1234.56)").arg(v));
        tit.setValorDocumento(c2);
    }
    if (tem(QStringLiteral("NumeroDocumento"))) tit.NumeroDocumento = valor(QStringLiteral("NumeroDocumento"));
    if (tem(QStringLiteral("EspecieDoc"))) tit.EspecieDoc = valor(QStringLiteral("EspecieDoc"));
    if (tem(QStringLiteral("SeuNumero"))) tit.SeuNumero = valor(QStringLiteral("SeuNumero"));
    if (tem(QStringLiteral("NomeSacado"))) tit.Sacado().NomeSacado = valor(QStringLiteral("NomeSacado"));
    if (tem(QStringLiteral("SacadoCNPJCPF"))) tit.Sacado().CNPJCPF = valor(QStringLiteral("SacadoCNPJCPF"));
    if (tem(QStringLiteral("LocalPagamento"))) tit.LocalPagamento = valor(QStringLiteral("LocalPagamento"));
    // Empty parts are skipped: "a||b" gives two lines with no blank one between them, and a blank
    // cell gives an empty list. Detalhamento is split the same way.
    if (tem(QStringLiteral("Mensagem"))) tit.Mensagem = valor(QStringLiteral("Mensagem")).split(u'|', Qt::SkipEmptyParts);
    if (tem(QStringLiteral("Detalhamento")))
        tit.Detalhamento = valor(QStringLiteral("Detalhamento")).split(u'|', Qt::SkipEmptyParts);
    // A blank cell counts as 0, which is what toInt gives on failure; other text that is not an
    // integer throws.
    const auto inteiro = [&](const QString &coluna) {
        bool ok = false;
        const int n = valor(coluna).trimmed().toInt(&ok);
        if (!ok && !valor(coluna).trimmed().isEmpty())
            throw Exception(QStringLiteral("%1 \"%2\" não é um número").arg(coluna, valor(coluna)));
        return n;
    };
    if (tem(QStringLiteral("TotalParcelas"))) tit.setTotalParcelas(inteiro(QStringLiteral("TotalParcelas")));
    if (tem(QStringLiteral("Parcela"))) tit.setParcela(inteiro(QStringLiteral("Parcela")));
    // "S" or "s" is true; other text, blank included, is false.
    if (tem(QStringLiteral("Verso"))) tit.Verso = valor(QStringLiteral("Verso")).trimmed().toUpper() == QLatin1String("S");
    if (tem(QStringLiteral("EMV"))) tit.QrCode().emv = valor(QStringLiteral("EMV")).trimmed();
    if (tem(QStringLiteral("NossoNumero"))) tit.setNossoNumero(valor(QStringLiteral("NossoNumero")));
    return tit;
}

// A failed write becomes an ErroArquivo that calcular and retorno do not catch, so the run ends in
// exit 1 even if each row went through.
void gravar(const QString &caminho, const QByteArray &bytes)
{
    if (!platform::GravarInteiro(caminho, bytes))
        throw ErroArquivo(QStringLiteral("Não foi possível gravar %1. Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(caminho));
}

// A tab or line break inside a value would shift the columns or split the row of the output
// tables. Each such character becomes one space, so "\r\n" leaves two.
QString semTab(QString s)
{
    return s.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

// Works out each row apart from the others: a failed row keeps its line in calculo.tsv, with the
// message in the last column, and the walk goes on. A table with column names alone gives a file
// with just the heading and exit 0.
int calcular(const QString &tsv, const QString &pasta, QTextStream &out)
{
    const Tabela t = lerTabela(tsv);
    QString saida = QStringLiteral("Linha\tNossoNumero\tDigito\tCampoNossoNumero\tCampoCodigoCedente\tCampoCarteira\tCampoLivre\tCodigoBarras\tLinhaDigitavel\tErro\n");
    int erros = 0;
    for (int i = 0; i < t.linhas.size(); ++i) {
        // A new component for each row: the table may mix banks and beneficiaries, and a value set
        // by one row would otherwise remain for a later one.
        RIDOzBoleto b;
        QStringList campos{QString::number(i + 2)};
        try {
            RIDOzTitulo &tit = aplicarLinha(b, t, t.linhas[i]);
            const RIDOzBanco &banco = b.Banco();
            // The barcode comes first because the typed line is built from it. If it fails, none
            // of the row's other values is written, just the row number and the message.
            const QString cb = banco.MontarCodigoBarras(tit);
            campos << tit.NossoNumero() << banco.CalcularDigitoVerificador(tit) << banco.MontarCampoNossoNumero(tit)
                   << banco.MontarCampoCodigoCedente(tit) << banco.MontarCampoCarteira(tit)
                   << banco.BancoClass()->DefineCampoLivreCodigoBarras(tit) << cb << banco.MontarLinhaDigitavel(cb, &tit) << QString();
        } catch (const std::exception &e) {
            // Values already in `campos` stay, and blanks fill it up to nine so that the message
            // falls in the tenth column, Erro. A row that failed in aplicarLinha holds its number
            // alone and gets eight blanks.
            ++erros;
            while (campos.size() < 9) campos << QString();
            campos << QString::fromUtf8(e.what());
            out << QStringLiteral("Linha %1: %2\n").arg(i + 2).arg(QString::fromUtf8(e.what()));
        }
        for (QString &c : campos) c = semTab(c);
        saida += campos.join(u'\t') + u'\n';
    }
    gravar(QDir(pasta).filePath(QStringLiteral("calculo.tsv")), saida.toUtf8());
    out << QStringLiteral("%1 linha(s), %2 com erro: %3\n").arg(t.linhas.size()).arg(erros).arg(QDir(pasta).filePath(QStringLiteral("calculo.tsv")));
    return erros ? 2 : 0;
}

// The rows gather on one component and leave as one file, so the first bad row ends the call with
// 2 before GerarRemessa runs; a remittance lacking some of the table's titles is not produced.
int remessa(const QString &tsv, const QString &pasta, int numero, RIDOzLayoutRemessa layout, QTextStream &out)
{
    const Tabela t = lerTabela(tsv);
    if (t.linhas.isEmpty()) throw ErroArquivo(QStringLiteral("%1 não tem títulos").arg(tsv));
    RIDOzBoleto b;
    b.LayoutRemessa = layout;
    b.DirArqRemessa = pasta;
    for (int i = 0; i < t.linhas.size(); ++i) {
        try {
            aplicarLinha(b, t, t.linhas[i]);
        } catch (const std::exception &e) {
            out << QStringLiteral("Linha %1: %2\n").arg(i + 2).arg(QString::fromUtf8(e.what()));
            return 2;
        }
    }
    try {
        out << b.GerarRemessa(numero) << u'\n';
    } catch (const std::exception &e) {
        out << QString::fromUtf8(e.what()) << u'\n';
        return 2;
    }
    return 0;
}

// An error of the reader gives exit 2 and neither output file is written. A missing file or an
// unknown bank type is thrown outside the `try` and ends in exit 1 through main.
int retorno(const QString &arquivo, const QString &pasta, const QString &tipo, QTextStream &out)
{
    // isFile is false for a folder too, so a folder given by mistake is reported as a file not
    // found.
    if (!QFileInfo(arquivo).isFile()) throw ErroArquivo(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    RIDOzBoleto b;
    b.LeCedenteRetorno = true;  // the file's bank and beneficiary, reported in the notices
    if (!tipo.isEmpty()) b.Banco().setTipoCobranca(tipoCobranca(tipo));
    // A bank named on the call is the bank of the file: a header of another one is refused.
    b.TrocaBancoPeloRetorno = tipo.isEmpty();
    b.NomeArqRetorno = arquivo;
    try {
        b.LerRetorno();
    } catch (const std::exception &e) {
        out << QString::fromUtf8(e.what()) << u'\n';
        return 2;
    }
    QString saida = QStringLiteral("NossoNumero\tSeuNumero\tNumeroDocumento\tOcorrencia\tCodigo\tVencimento\tValorDocumento\tValorRecebido\tDataOcorrencia\tDataCredito\tMotivos\n");
    // A date the return did not fill is zero and becomes an empty cell, not a date that would look
    // real.
    const auto d = [](TDateTime x) { return x.isZero() ? QString() : x.toString(QStringLiteral("yyyy-MM-dd")); };
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        QStringList motivos;
        // Codes and descriptions are parallel lists walked by the codes; value(k) gives empty text
        // where the second list is shorter, so a code without a description is still written.
        for (int k = 0; k < t.MotivoRejeicaoComando.size(); ++k)
            motivos << t.MotivoRejeicaoComando[k] + u' ' + t.DescricaoMotivoRejeicaoComando.value(k);
        QStringList c{t.NossoNumero(), t.SeuNumero.trimmed(), t.NumeroDocumento.trimmed(), NomeMembro(t.OcorrenciaOriginal.Tipo),
                      t.OcorrenciaOriginal.CodigoBanco(), d(t.Vencimento()), t.ValorDocumento().toString(2),
                      t.ValorRecebido.toString(2), d(t.DataOcorrencia), d(t.DataCredito), motivos.join(QStringLiteral("; "))};
        for (QString &x : c) x = semTab(x);
        saida += c.join(u'\t') + u'\n';
    }
    gravar(QDir(pasta).filePath(QStringLiteral("titulos.tsv")), saida.toUtf8());
    // Written even when there are no notices, then with a single line break, so the path printed
    // below exists after each completed read.
    gravar(QDir(pasta).filePath(QStringLiteral("avisos.txt")), (b.AvisosRetorno().join(u'\n') + u'\n').toUtf8());
    out << QStringLiteral("%1 título(s) lidos; avisos em %2\n").arg(b.ListadeBoletos().Count()).arg(QDir(pasta).filePath(QStringLiteral("avisos.txt")));
    return 0;
}

// What imprimir uses when the call gives no option. An `indice` of -1 means that none was asked
// for: opcoesImpressao refuses negative numbers, so it can come from this default alone.
struct OpcoesImpressao {
    RIDOzBolLayOut layout = lPadrao;
    int indice = -1;
    RIDOzBoletoFCFiltro filtro = fiPDF;
};

// Reads the arguments after the folder as pairs of name and value, hence the step of two; an
// option given twice keeps its last value. With "--layout lCarne --indice" the third item has no
// partner, so the call is refused.
OpcoesImpressao opcoesImpressao(const QStringList &a)
{
    OpcoesImpressao o;
    for (int i = 0; i < a.size(); i += 2) {
        if (i + 1 >= a.size()) throw ErroArquivo(QStringLiteral("Falta o valor de %1").arg(a[i]));
        const QString v = a[i + 1];
        if (a[i] == QLatin1String("--layout")) {
            const int m = MembroPorNome<RIDOzBolLayOut>(v);
            if (m < 0) throw ErroArquivo(QStringLiteral("Layout \"%1\" desconhecido (lPadrao, lCarne, ...)").arg(v));
            o.layout = RIDOzBolLayOut(m);
        } else if (a[i] == QLatin1String("--indice")) {
            bool ok = false;
            o.indice = v.toInt(&ok);
            // `ok` is tested besides the range because toInt gives 0 for text such as "abc", and 0
            // is a valid index.
            if (!ok || o.indice < 0) throw ErroArquivo(QStringLiteral("Índice inválido: %1").arg(v));
        } else if (a[i] == QLatin1String("--filtro")) {
            if (v == QLatin1String("pdf")) o.filtro = fiPDF;
            else if (v == QLatin1String("html")) o.filtro = fiHTML;
            else if (v == QLatin1String("jpg")) o.filtro = fiJPG;
            else throw ErroArquivo(QStringLiteral("Filtro inválido: %1 (pdf, html ou jpg)").arg(v));
        } else {
            throw ErroArquivo(QStringLiteral("Opção desconhecida: %1").arg(a[i]));
        }
    }
    return o;
}

// The table is checked as a whole before any title is created, and a refusal there is an
// ErroArquivo, exit 1. After that, a bad row or a failure of the print engine gives 2.
int imprimir(const QString &tsv, const QString &pasta, const OpcoesImpressao &o, QTextStream &out)
{
    const Tabela t = lerTabela(tsv);
    if (t.linhas.isEmpty()) throw ErroArquivo(QStringLiteral("%1 não tem títulos").arg(tsv));
    // Cannot be -1, as lerTabela demands the column. The cells are compared as text, so "748" in
    // one row and "cobSicred" in another count as two banks whatever type they lead to.
    const int coluna = t.colunas.indexOf(QStringLiteral("TipoCobranca"));
    for (const QStringList &l : t.linhas)
        if (l.value(coluna).trimmed() != t.linhas[0].value(coluna).trimmed())
            throw ErroArquivo(QStringLiteral("%1: imprimir aceita um só banco por tabela").arg(tsv));
    // The print takes the beneficiary of the component, the last row's: rows of different
    // beneficiaries would print one title with another's agency and account.
    for (const QString &c : kColunasCedente) {
        // An absent column cannot differ between rows, so it is passed over.
        const int i = t.colunas.indexOf(c);
        if (i < 0) continue;
        // The first row is the measure for the others, so a table of one row has nothing to
        // compare; row n is line n + 2 of the file. Spaces around a value do not count as a
        // difference.
        for (int n = 1; n < t.linhas.size(); ++n)
            if (t.linhas[n].value(i).trimmed() != t.linhas[0].value(i).trimmed())
                throw ErroArquivo(QStringLiteral("%1: imprimir aceita um só beneficiário por tabela (a coluna %2 da linha %3 "
                                                 "difere da linha 2)")
                                      .arg(tsv, c)
                                      .arg(n + 2));
    }
    RIDOzBoleto b;
    RIDOzBoletoFCFortes motor;
    b.setVIRaBoletoFC(&motor);
    motor.LayOut = o.layout;
    // All the titles go on the same component, and a bad row stops the call before the engine
    // writes anything.
    for (int i = 0; i < t.linhas.size(); ++i) {
        try {
            aplicarLinha(b, t, t.linhas[i]);
        } catch (const std::exception &e) {
            out << QStringLiteral("Linha %1: %2\n").arg(i + 2).arg(QString::fromUtf8(e.what()));
            return 2;
        }
    }
    motor.IndiceImprimirIndividual = o.indice;
    motor.CalcularNomeArquivoPDFIndividual = false;
    // The name has no extension because the same one serves the PDF, the HTML and the JPEG pages.
    motor.setNomeArquivo(QDir(pasta).filePath(QStringLiteral("boletos")));
    try {
        if (o.filtro == fiPDF) motor.GerarPDF();
        else if (o.filtro == fiHTML) motor.GerarHTML();
        else motor.GerarJPG();
    } catch (const std::exception &e) {
        out << QString::fromUtf8(e.what()) << u'\n';
        return 2;
    }
    // The engine's own list is printed, one path per line, since the number of files depends on
    // the filter and, for JPEG, on the pages.
    for (const QString &f : motor.ArquivosGerados()) out << f << u'\n';
    return 0;
}

}  // namespace

// Prepares the application and the output folder, then hands over to one command, whose 0 or 2
// becomes the exit code. Whatever a command lets escape is caught here and turned into 1.
int main(int argc, char **argv)
{
    // The prints lay out text with the platform's fonts: a GUI application, offscreen without a display.
    const bool impressao = argc > 1 && qstrcmp(argv[1], "imprimir") == 0;
    // Must run before the application object exists, as QGuiApplication loads its platform plugin
    // while being constructed. A platform chosen by the user in QT_QPA_PLATFORM is kept, and
    // either display variable is enough to leave the choice to Qt.
    if (impressao && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The other commands draw nothing and get the core application, which needs no display.
    std::unique_ptr<QCoreApplication> aplicacao(impressao ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication &app = *aplicacao;
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Without the program's name, a[0] is the command, a[1] the input file and a[2] the output
    // folder. Each command needs these three, hence the minimum below.
    const QStringList a = app.arguments().mid(1);
    const QString uso = QStringLiteral(
        "Uso:\n"
        "  qvr-boleto calcular <títulos.tsv> <pasta>\n"
        "  qvr-boleto remessa <títulos.tsv> <pasta> [número] [c400|c240]\n"
        "  qvr-boleto retorno <arquivo de retorno> <pasta> [TipoCobranca]\n"
        "  qvr-boleto imprimir <títulos.tsv> <pasta> [--layout lCarne] [--indice N] [--filtro pdf|html|jpg]\n"
        "A primeira linha da tabela nomeia as colunas (TipoCobranca, Agencia, Conta, Carteira, Vencimento\n"
        "aaaa-mm-dd, ValorDocumento com ponto, NossoNumero, ...), separadas por tabulação.\n");
    if (a.size() < 3) {
        err << uso;
        return 1;
    }
    const QString pasta = a[2];
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(pasta)) {
        err << QStringLiteral("Não foi possível criar a pasta %1\n").arg(pasta);
        return 1;
    }
    try {
        // A known command with too many arguments matches none of these conditions and falls
        // through to the usage text. imprimir sets no limit here because opcoesImpressao checks
        // whatever follows the folder.
        if (a[0] == QLatin1String("calcular") && a.size() == 3) return calcular(a[1], pasta, out);
        if (a[0] == QLatin1String("remessa") && a.size() <= 5) {
            bool ok = true;
            const int numero = a.size() > 3 ? a[3].toInt(&ok) : 1;
            // Without a fourth argument `ok` stays true and the number is 1, so this cannot fail
            // and a[3] is read only when it exists. Zero and negative numbers are refused along
            // with text.
            if (!ok || numero <= 0) throw ErroArquivo(QStringLiteral("Número de remessa inválido: %1").arg(a[3]));
            RIDOzLayoutRemessa layout = c400;
            if (a.size() > 4) {
                if (a[4] == QLatin1String("c240")) layout = c240;
                else if (a[4] != QLatin1String("c400")) throw ErroArquivo(QStringLiteral("Layout inválido: %1 (c400 ou c240)").arg(a[4]));
            }
            return remessa(a[1], pasta, numero, layout, out);
        }
        // value(3) is empty when no type was given, and retorno then lets the file's header choose
        // the bank.
        if (a[0] == QLatin1String("retorno") && a.size() <= 4) return retorno(a[1], pasta, a.value(3), out);
        if (a[0] == QLatin1String("imprimir")) return imprimir(a[1], pasta, opcoesImpressao(a.mid(3)), out);
    } catch (const std::exception &e) {
        // `out` is buffered: flushing it first puts the messages of the rows already handled ahead
        // of the error that ended the run.
        out.flush();
        err << QString::fromUtf8(e.what()) << u'\n';
        return 1;
    }
    // Reached by an unknown command or a wrong number of arguments, as each command that runs
    // returns above.
    err << uso;
    return 1;
}
