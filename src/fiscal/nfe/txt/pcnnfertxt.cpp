/*
 * Reads a TXT interchange file in two stages: the bytes become lines, then LerTxt checks the
 * header, loads the templates of the stated version and feeds the records one by one to
 * LerRegistro. A field is found by position: the template for the current record tells which
 * column a tag has, and the same column is cut from the record. The current record and its
 * identifier are members, so LerCampo answers only for the record set last. During LerTxt the
 * records fill a draft, which is assigned to the owner's document after the final checks.
 */
#include "fiscal/nfe/txt/pcnnfertxt.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/nfetexto.h"
#include "fiscal/nfe/txt/pcnlayouttxt.h"
#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <functional>

namespace {

[[noreturn]] void erroCampo(const QString &tag, const QString &conteudo)
{
    throw Exception(QStringLiteral("Erro ao ler o campo ") + tag + QStringLiteral(". Conteúdo inválido = ") + conteudo);
}

// The UTF-8 attempt comes before Windows-1252 because only the former can fail: a lone byte E7
// before an ASCII letter is invalid UTF-8 and is then read as "ç", whereas valid UTF-8 read as
// Windows-1252 would give wrong letters without an error.
QString decodificar(const QByteArray &bytes)
{
    if (const std::optional<QString> marcado = TextoPelaMarca(bytes))
        return *marcado;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString t = utf8(bytes);
    if (!utf8.hasError())
        return t;
    return Cp1252::decode(bytes);
}

// "0" + the content as a decimal number: "." and "," both separate; all but the last removed.
QString textoDecimal(const QString &tag, const QString &conteudo)
{
    // The leading zero turns empty content into 0 and ",5" into 0.5. For "1.234,56" the text
    // becomes "01.234.56", and dropping all points but the last gives "01234.56". A minus sign
    // ends up behind the zero and fails the pattern.
    QString s = QStringLiteral("0") + conteudo.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    while (s.count(QLatin1Char('.')) > 1)
        s.remove(s.indexOf(QLatin1Char('.')), 1);
    static const QRegularExpression kNum(QStringLiteral("^\\d+(\\.\\d*)?$"));
    if (!kNum.match(s).hasMatch())
        erroCampo(tag, conteudo);
    return s;
}

// Cuts n characters at a fixed position. The length is compared too, because mid returns fewer at
// the end of the text: a month cut short to "1" would otherwise pass as January.
int parte(const QString &tag, const QString &c, int ini, int n)
{
    bool ok = false;
    const int v = c.mid(ini, n).toInt(&ok);
    if (!ok || c.mid(ini, n).size() != n)
        erroCampo(tag, c);
    return v;
}

} // namespace

TNFeRTXT::TNFeRTXT(TNFe *AOwner) : FNFe(AOwner) {}

TNFeRTXT::~TNFeRTXT() = default;

bool TNFeRTXT::CarregarArquivo(const QString &CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    CarregarBytes(f.readAll());
    return true;
}

void TNFeRTXT::CarregarBytes(const QByteArray &bytes)
{
    static const QRegularExpression kQuebra(QStringLiteral("\\r\\n|\\r|\\n"));
    FConteudoArquivo = decodificar(bytes).split(kQuebra);
    // Only the empty lines at the end go. Those in between stay, since the line numbers in the
    // error messages are counted from this list.
    while (!FConteudoArquivo.isEmpty() && FConteudoArquivo.last().isEmpty())
        FConteudoArquivo.removeLast();
}

// Returns the column of a tag, counted from 1, or 0 when the template lacks it. In "B|CUF¨|CNF¨|"
// the tag CNF is found at the second bar, so the answer is 2. The bar before and the mark after
// make the match whole: VBC does not match VBCST.
int TNFeRTXT::LocalizarPosicaoTAG(const QString &TAG, const QString &Conteudo)
{
    const QString alvo = QLatin1Char('|') + TAG.trimmed() + QChar(0x00A8);
    const qsizetype p = Conteudo.indexOf(alvo);
    if (p < 0)
        return 0;
    return int(QStringView(Conteudo).left(p + 1).count(QLatin1Char('|')));
}

// Gives the empty text in three cases: no template for the record, no such tag in it, or a record
// with too few columns. That lets one handler ask for tags that only some layout versions have.
QString TNFeRTXT::RetornarConteudoTag(const QString &TAG) const
{
    const auto t = FTemplates.constFind(FID);
    if (t == FTemplates.constEnd())
        return QString();
    const int n = LocalizarPosicaoTAG(VIRaUtil::UpperAscii(TAG), *t);
    if (n <= 0)
        return QString();
    // Walks to the n-th bar of the record. For "B|35|1234|" and n = 2 it stops at the bar before
    // 1234, and the content runs to the next bar or, without one, to the end.
    qsizetype p = -1;
    for (int i = 0; i < n; ++i) {
        p = FRegistro.indexOf(QLatin1Char('|'), p + 1);
        if (p < 0)
            return QString();
    }
    const qsizetype f = FRegistro.indexOf(QLatin1Char('|'), p + 1);
    return FRegistro.mid(p + 1, f < 0 ? -1 : f - p - 1);
}

// Converts the content by the requested type. Empty content is accepted by each type read here: it
// gives an empty text, the number 0 or a default TDateTime.
QVariant TNFeRTXT::LerCampo(TpcnTipoCampo Tipo, const QString &TAG)
{
    const QString c = VIRaUtil::TrimCtlLeft(RetornarConteudoTag(TAG));
    switch (Tipo) {
    case tcStr:
        return ReverterFiltroTextoXML(c);
    case tcEsp:
        return c;
    case tcInt:
    case tcInt64: {
        // Keeps the ASCII digits and drops everything else, so "12.345-6" reads as 123456; the
        // leading zero makes empty content 0. A number too large for the requested type raises the
        // field error.
        QString d = QStringLiteral("0");
        for (QChar ch : c)
            if (ch.isDigit() && ch.unicode() < 128)
                d += ch;
        bool ok = false;
        const qlonglong v = d.toLongLong(&ok);
        if (!ok || (Tipo == tcInt && (v > INT32_MAX)))
            erroCampo(TAG, c);
        return Tipo == tcInt ? QVariant(int(v)) : QVariant(v);
    }
    case tcDe2: case tcDe3: case tcDe4: case tcDe10:
        // Stays a text on purpose of exactness: a detour through a double could alter the last
        // decimals.
        return textoDecimal(TAG, c);
    case tcDat:
    case tcDatHor:
    case tcHor: {
        if (c.trimmed().isEmpty())
            return QVariant::fromValue(TDateTime());
        TDateTime r;
        // For a time alone the day stays at 1899-12-30, day zero of Delphi's date type.
        int a = 1899, m = 12, d = 30, h = 0, mi = 0, s = 0;
        if (Tipo == tcHor) {
            h = parte(TAG, c, 0, 2), mi = parte(TAG, c, 3, 2), s = parte(TAG, c, 6, 2);
        } else {
            // The positions are those of "2024-05-31T08:09:10": year at 0, month at 5, day at 8,
            // hour at 11, minute at 14, second at 17. The separators themselves are not compared.
            a = parte(TAG, c, 0, 4), m = parte(TAG, c, 5, 2), d = parte(TAG, c, 8, 2);
            if (Tipo == tcDatHor)
                h = parte(TAG, c, 11, 2), mi = parte(TAG, c, 14, 2), s = parte(TAG, c, 17, 2);
        }
        // Rejects digits that form no real date or time, such as day 30 of February.
        if (!TDateTime::tryEncodeDateTime(a, m, d, h, mi, s, 0, r))
            erroCampo(TAG, c);
        int fuso = 0;
        if (Tipo == tcDatHor && LerFusoDataHora(c.trimmed(), fuso))
            r = r.withOffset(fuso);
        return QVariant::fromValue(r);
    }
    default:
        erroCampo(TAG, c);
    }
}

// Has two ways to refuse: false when the text does not look like a file of a known version, and an
// Exception once it does but its content cannot be accepted. The owner's document is touched only
// by the last step.
bool TNFeRTXT::LerTxt()
{
    if (FConteudoArquivo.isEmpty())
        return false;
    const QString cab = FConteudoArquivo.first();
    if (!(cab.left(10) == QLatin1String("NOTAFISCAL") || cab.left(11) == QLatin1String("NOTA FISCAL") ||
          cab.contains(QLatin1String("NOTAFISCAL|"))))
        return false;
    const qsizetype sep = cab.indexOf(QLatin1Char('|'));
    // The second column of the header is the number of documents: "NOTAFISCAL|1|" gives "1". A
    // missing or empty count passes as one.
    const QString qtd = sep < 0 ? QString() : cab.mid(sep + 1).section(QLatin1Char('|'), 0, 0).trimmed();
    if (!qtd.isEmpty() && qtd != QLatin1String("1"))
        throw Exception(QStringLiteral("Linha 1: o arquivo declara %1 notas fiscais; informe uma nota por arquivo").arg(qtd));
    if (FConteudoArquivo.size() < 2)
        throw Exception(QStringLiteral("Linha 2: falta o registro A com a versão do layout"));
    const QString a = FConteudoArquivo.at(1);
    const QString versao = a.mid(2, 4);
    // In "A|4.00|..." the version is the four characters from position 2. The bars put around it
    // make the search match a whole entry of the list.
    if (versao.size() != 4 || !QStringLiteral("|1.10|2.00|3.10|4.00|").contains(QLatin1Char('|') + versao + QLatin1Char('|')))
        return false;
    if (!a.startsWith(QLatin1String("A|"), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Linha 2: esperado o registro A com a versão do layout"));

    FLayoutArquivoTXT.clear();
    FTemplates.clear();
    static const QRegularExpression kQuebra(QStringLiteral("\\r\\n|\\r|\\n"));
    // Each layout line counts from after its ">", or whole when it has none. The text before the
    // first bar is the key, and the first template under a key is the one kept.
    for (const QString &l : CarregarLayoutTXT(versao).split(kQuebra)) {
        const qsizetype gt = l.indexOf(QLatin1Char('>'));
        const QString t = l.mid(gt + 1).trimmed();
        FLayoutArquivoTXT << t;
        const qsizetype bar = t.indexOf(QLatin1Char('|'));
        if (bar > 0 && !FTemplates.contains(t.left(bar)))
            FTemplates.insert(t.left(bar), t);
    }

    // The records build a new document: every sub-record finds its parent among this file's records.
    TNFe rascunho;
    // What follows "A|4.00|" is the identifier of the document, without a closing bar.
    QString id = a.mid(7);
    if (id.endsWith(QLatin1Char('|')))
        id.chop(1);
    rascunho.infNFe.ID = id;
    rascunho.infNFe.SetVersao(versao.toDouble());

    Estado estado;
    // Both pointers refer to locals of this call. The guard declared next resets them on every way
    // out, an exception included, so that a later LerRegistro cannot write to objects that no
    // longer exist.
    FAlvo = &rascunho;
    FEstado = &estado;
    struct Limpa {
        TNFeRTXT *r;
        ~Limpa() { r->FAlvo = nullptr, r->FEstado = nullptr; }
    } limpa{this};
    // Starts at the A line, which LerRegistro takes like any other record. The stored line number
    // counts from 1, as an editor shows it.
    for (int i = 1; i < FConteudoArquivo.size(); ++i) {
        estado.linha = i + 1;
        try {
            LerRegistro(FConteudoArquivo.at(i));
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("Linha %1, registro %2: %3").arg(estado.linha).arg(FID, e.Message()));
        }
    }
    struct Exigido {
        const char *ids;
        const char *oque;
    };
    // A bar inside an entry separates alternatives, and one of them is enough: an issuer needs C02
    // or C02A.
    static const Exigido kExigidos[] = {
        {"B", "identificação (B)"},   {"C", "emitente (C)"},  {"C02|C02A", "CNPJ ou CPF do emitente (C02 ou C02A)"},
        {"C05", "endereço do emitente (C05)"}, {"H", "item (H)"}, {"I", "produto do item (I)"},
        {"W02", "totais (W02)"},      {"X", "transporte (X)"},
    };
    for (const Exigido &x : kExigidos) {
        bool achou = false;
        for (const QString &r : QString::fromLatin1(x.ids).split(QLatin1Char('|')))
            achou = achou || estado.vistos.contains(r);
        if (!achou)
            throw Exception(QStringLiteral("O arquivo TXT não tem o registro de ") + QString::fromUtf8(x.oque));
    }
    if (estado.itemSemI)
        throw Exception(QStringLiteral("O arquivo TXT tem um item (H) sem o registro do produto (I)"));
    // The last step, after everything that can raise an error about the file, so a failed reading
    // leaves the owner's document unchanged.
    FNFe->Assign(rascunho);
    return true;
}

void TNFeRTXT::LerRegistro(const QString &Registro)
{
    FRegistro = Registro;
    const qsizetype bar = Registro.indexOf(QLatin1Char('|'));
    FID = VIRaUtil::UpperAscii(bar < 0 ? Registro : Registro.left(bar));
    if (FID.trimmed().isEmpty())
        return;
    // Inside LerTxt the record goes into the draft and its state. Called alone, it writes straight
    // into the owner's document with a fresh state, and it needs the templates of an earlier
    // LerTxt: without them the fields read as empty.
    if (FAlvo && FEstado) {
        aplicar(*FAlvo, *FEstado);
    } else {
        Estado e;
        aplicar(*FNFe, e);
    }
}
