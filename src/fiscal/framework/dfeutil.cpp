/*
 * Builds, checks and takes apart the 44-digit access key, and holds the smaller document checks,
 * look-ups and byte utilities around it. GerarChaveAcesso lays out 43 digits, drawing the numeric
 * code through GerarCodigoDFe when none is given, and GerarDigito supplies the last one;
 * ValidarChave and the Extrair functions read the same fixed positions back. The only shared state
 * is the random source and the cached municipality table, each behind its own mutex. The key
 * layout is spelled out in several functions, so a change of position must be made in all of them.
 */
#include "fiscal/framework/dfeutil.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/validador.h"
#include "platform/virautil.h"
#include "platform/base64hex.h"
#include "platform/cp1252.h"
#include "platform/gravacao_inteira.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <zlib.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <mutex>

using VIRaUtil::OnlyNumber;

namespace {

// Guards g_randSource, and is held only while the source is copied or replaced. An empty
// g_randSource stands for sistemaSource.
std::mutex g_randMutex;
TDFeRandomSource g_randSource;

// The operating system's secure generator: as unpredictable as the library's, and a few hundred
// nanoseconds where the library's generator, met cold once a document, took 6 to 13 microseconds.
bool sistemaSource(unsigned char *buf, int len)
{
    // Each turn copies at most the four bytes of one word, so a length of 6 takes 4 bytes and then
    // 2.
    while (len > 0) {
        const quint32 v = QRandomGenerator::system()->generate();
        const int n = std::min(len, int(sizeof v));
        std::memcpy(buf, &v, size_t(n));
        buf += n;
        len -= n;
    }
    // The generator reports no failure, so this source has no false to return.
    return true;
}

// Returns a copy, so the source runs outside the lock and a replacement made by another thread
// does not disturb a draw already under way.
TDFeRandomSource currentSource()
{
    std::lock_guard<std::mutex> g(g_randMutex);
    return g_randSource ? g_randSource : TDFeRandomSource(sistemaSource);
}

// A negative year counts as the current one too.
int anoCorrente(int ano) { return ano > 0 ? ano : QDate::currentDate().year(); }

int digitoModulo11Pesos(const QString &d)
{
    return VIRaValidador::Modulo11(d, 9);
}

} // namespace

// A draw that has already copied the former source finishes with it; the new one serves the draws
// that start afterwards.
void SetDFeRandomSource(TDFeRandomSource source)
{
    std::lock_guard<std::mutex> g(g_randMutex);
    g_randSource = std::move(source);
}

// ---------------------------------------------------------------------------------------------

bool GerarDigito(int &digito, const QString &chave)
{
    const QString d = OnlyNumber(chave);
    // Set before the length test, so the caller reads 0 rather than an old value when there are
    // fewer than 43 digits.
    digito = 0;
    if (d.size() < 43)
        return false;
    digito = digitoModulo11Pesos(d.left(43));
    // The result tells whether exactly 43 digits came in. A complete 44-digit key still gets its
    // digit computed from the first 43, but returns false.
    return d.size() == 43;
}

// Digit positions, from 0: state 0-1, year and month 2-5, CNPJ or CPF 6-19, model 20-21, series
// 22-24, number 25-33, emission type 34, numeric code 35-42, check digit 43. With ACodSite of zero
// or more, position 35 holds the site and the code shrinks to the seven digits 36-42, so the total
// stays the same.
QString GerarChaveAcesso(int AUF, const TDateTime &ADataEmissao, const QString &ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo, int ACodSite, QStringList *alertas)
{
    QStringList recusas;
    // A part that does not fit is recorded and replaced by zeros, so that one call gathers the
    // alerts of all refused parts instead of stopping at the first. Series 1234 in width 3 is
    // refused; series 1 becomes 001.
    auto parte = [&](qint64 valor, int largura, const QString &nome) -> QString {
        const QString s = QString::number(valor);
        if (valor < 0 || s.size() > largura) {
            recusas << QStringLiteral("Chave de acesso: %1 [%2] não cabe em %3 dígito(s)").arg(nome, s).arg(largura);
            return QString(largura, QLatin1Char('0'));
        }
        return VIRaUtil::PadLeft(s, largura, QLatin1Char('0'));
    };

    // A negative code puts zeros in the key, 0 asks for a random one, and a positive one is used
    // as given, without passing through ValidarCodigoDFe. The draw comes before the parts are
    // checked, so a failing random source throws even when the key would be refused.
    int codigo = ACodigo;
    if (codigo == -1 || codigo < -1)
        codigo = 0;
    else if (codigo == 0)
        codigo = GerarCodigoDFe(ANumero, ACodSite >= 0 ? 7 : 8);

    const QString doc = OnlyNumber(ACNPJ);
    if (doc.size() > 14)
        recusas << QStringLiteral("Chave de acesso: CNPJ/CPF [%1] com mais de 14 dígitos").arg(doc);

    QString chave = parte(AUF, 2, QStringLiteral("cUF"));
    chave += ADataEmissao.toString(QStringLiteral("yyMM"));
    // An 11-digit CPF gets three zeros on its left and so starts at position 9, where ValidarChave
    // and ExtrairCNPJCPFChaveAcesso read it.
    chave += VIRaUtil::PadLeft(doc.left(14), 14, QLatin1Char('0'));
    chave += parte(AModelo, 2, QStringLiteral("mod"));
    chave += parte(ASerie, 3, QStringLiteral("serie"));
    chave += parte(ANumero, 9, QStringLiteral("nNF"));
    chave += parte(ATipoEmissao, 1, QStringLiteral("tpEmis"));
    if (ACodSite < 0) {
        chave += parte(codigo, 8, QStringLiteral("cNF"));
    } else {
        chave += parte(ACodSite, 1, QStringLiteral("cSite"));
        chave += parte(codigo, 7, QStringLiteral("cNF"));
    }
    // Without `alertas` the empty key is the only sign of a refusal.
    if (!recusas.isEmpty()) {
        if (alertas)
            alertas->append(recusas);
        return QString();
    }
    int dv = 0;
    GerarDigito(dv, chave);
    return chave + QString::number(dv);
}

namespace {

// The check digit of `n` digits under the weights (left to right), as the document validators compute it.
int digitoPorPesos(const int *digitos, const int *pesos, int n)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += digitos[i] * pesos[i];
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A
    // sum of 24 leaves 2 and gives 9.
    return r < 2 ? 0 : 11 - r;
}

// The CPF or CNPJ of `n` digits (11 or 14) is valid: not one digit repeated, both check digits right.
bool documentoValido(const int *d, int n)
{
    // Repeated digits must be refused apart because they can satisfy the arithmetic: eleven ones
    // sum to 54 and then 65, both leaving 10, which gives the digit 1 twice.
    bool iguais = true;
    for (int i = 1; i < n && iguais; ++i)
        iguais = d[i] == d[0];
    if (iguais)
        return false;
    // The second table of each pair is one longer because the second check digit also covers the
    // first.
    static const int cpf1[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int cpf2[10] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int cnpj1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int cnpj2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (n == 11)
        return digitoPorPesos(d, cpf1, 9) == d[9] && digitoPorPesos(d, cpf2, 10) == d[10];
    return digitoPorPesos(d, cnpj1, 12) == d[12] && digitoPorPesos(d, cnpj2, 13) == d[13];
}

} // namespace

// The digits are taken straight from the text (no copy per check): a writer checks every key it
// writes, thousands in a manifest. The rules are those of GerarDigito, ValidarCodigoUF, ValidarAAMM,
// ExtrairCNPJCPFChaveAcesso, ValidarCPF and ValidarCNPJ.
bool ValidarChave(const QString &chave)
{
    int d[44];
    int n = 0;
    for (const QChar c : chave) {
        const char16_t u = c.unicode();
        // Characters other than digits are passed over, so a key with spaces or a letter prefix is
        // accepted.
        if (u < u'0' || u > u'9')
            continue;
        // A 45th digit settles the answer and keeps the write inside the array.
        if (n == 44)
            return false;
        d[n++] = u - u'0';
    }
    if (n != 44)
        return false;
    int soma = 0, peso = 2;
    // Weights run 2 to 9 from the right and start again at 2, over the 43 digits before the check
    // digit.
    for (int i = 42; i >= 0; --i) {
        soma += d[i] * peso;
        peso = peso >= 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    if ((r < 2 ? 0 : 11 - r) != d[43])
        return false;
    if (!ValidarCodigoUF(d[0] * 10 + d[1]))
        return false;
    // Only the month is checked; the two year digits may hold any value.
    const int mes = d[4] * 10 + d[5];
    if (mes < 1 || mes > 12)
        return false;
    // Model, series and emission type decide whether the issuer is a CPF or a CNPJ. Model 55,
    // emission type 1 and series 920 means a CPF, read from position 9; with series 1 it is a
    // CNPJ, read from position 6. The choice must stay equal to that of ExtrairCNPJCPFChaveAcesso,
    // or a key could be validated against one document and reported with another.
    const int mod = d[20] * 10 + d[21];
    const int serie = d[22] * 100 + d[23] * 10 + d[24];
    const int tpEmis = d[34];
    bool cpf = false;
    if (mod == 55 || mod == 65)
        cpf = (tpEmis == 3 && d[29] == 2) || (tpEmis != 3 && serie >= 910 && serie <= 969);
    else if (mod == 57)
        cpf = tpEmis == 3;
    else if (mod == 58)
        cpf = serie >= 920 && serie <= 969;
    return cpf ? documentoValido(d + 9, 11) : documentoValido(d + 6, 14);
}

// Reads by position without validating: a key too short to reach the model gives an empty text.
QString ExtrairModeloChaveAcesso(const QString &chave)
{
    return OnlyNumber(chave).mid(20, 2);
}

// Gives 0 when the text holds no digits.
int ExtrairUFChaveAcesso(const QString &chave)
{
    return OnlyNumber(chave).left(2).toInt();
}

// Model 59 has nine digits at position 22, where the other models have a three-digit series.
int ExtrairSerieChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    if (d.mid(20, 2) == QLatin1String("59"))
        return d.mid(22, 9).toInt();
    return d.mid(22, 3).toInt();
}

int ExtrairTipoEmissaoChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    // Model 59 uses this position for another part, so 0 is returned instead of a misleading
    // digit.
    if (d.mid(20, 2) == QLatin1String("59"))
        return 0;
    return d.mid(34, 1).toInt();
}

int ExtrairCodigoChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    const QString mod = d.mid(20, 2);
    // The code's place depends on the model: six digits from 37 for model 59, seven from 36 for
    // model 66, which steps over the site digit at 35, and eight from 35 for the rest.
    if (mod == QLatin1String("59"))
        return d.mid(37, 6).toInt();
    if (mod == QLatin1String("66"))
        return d.mid(36, 7).toInt();
    return d.mid(35, 8).toInt();
}

int ExtrairDigitoChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    // Takes the last digit whatever the length, so it is the check digit only when the key is
    // complete.
    return d.isEmpty() ? 0 : d.right(1).toInt();
}

QString ExtrairCNPJCPFChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    const int mod = d.mid(20, 2).toInt();
    const int serie = d.mid(22, 3).toInt();
    const int tpEmis = d.mid(34, 1).toInt();
    bool cpf = false;
    if (mod == 55 || mod == 65) {
        cpf = (tpEmis == 3 && d.mid(29, 1) == QLatin1String("2")) || (tpEmis != 3 && serie >= 910 && serie <= 969);
    } else if (mod == 57) {
        cpf = tpEmis == 3;
    } else if (mod == 58) {
        cpf = serie >= 920 && serie <= 969;
    }
    // A CPF is returned without the three padding zeros. The text is cut by position and its check
    // digits are not verified here.
    return cpf ? d.mid(9, 11) : d.mid(6, 14);
}

// ---------------------------------------------------------------------------------------------

bool ValidarCodigoDFe(int codigo, int numeroDoc, int digitos)
{
    // The document number already stands in the key, so a code equal to it would add nothing.
    if (codigo == numeroDoc)
        return false;
    // Repeated digits and ascending runs. The last entry of each table is a run starting at zero:
    // 1234567 is the code 01234567 once padded to eight digits.
    static const int proibidos8[20] = {0, 11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                       77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                       56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
    static const int proibidos7[20] = {0, 1111111, 2222222, 3333333, 4444444, 5555555, 6666666, 7777777,
                                       8888888, 9999999, 1234567, 2345678, 3456789, 4567890, 5678901,
                                       6789012, 7890123, 8901234, 9012345, 123456};
    // Any width other than 7 is checked against the eight-digit table.
    const int *tabela = digitos == 7 ? proibidos7 : proibidos8;
    for (int i = 0; i < 20; ++i)
        if (codigo == tabela[i])
            return false;
    return true;
}

int GerarCodigoDFe(int numeroDoc, int digitos, const TDFeRandomSource &source)
{
    // Nine digits is the most that fits: ten would overflow the 32-bit `maximo`. A width out of
    // range falls back to 8 without an error.
    if (digitos < 1 || digitos > 9)
        digitos = 8;
    quint32 maximo = 1;
    for (int i = 0; i < digitos; ++i)
        maximo *= 10;
    const quint32 faixa = maximo - 1; // 0 .. 10^digitos - 2
    // Draws from the largest multiple of `faixa` upward are thrown away, since the remainder would
    // otherwise favour the low codes. For 8 digits faixa is 99999999 and fits 42 times in 2^32, so
    // the limit is 4199999958.
    const quint64 limite = (0x100000000ULL / faixa) * faixa;
    // The bound turns a source that keeps giving refused values, such as a constant one, into an
    // exception instead of an endless loop.
    for (int tentativa = 0; tentativa < 100000; ++tentativa) {
        unsigned char b[4];
        if (!source || !source(b, 4))
            throw DURIvOReDedodadur(QStringLiteral("Falha ao obter números aleatórios para o código numérico"));
        // Bytes are joined with the most significant first, so a given source yields the same code
        // on any platform: 0, 0, 1, 2 gives 258.
        const quint64 u = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | quint64(b[3]);
        if (u >= limite)
            continue;
        const int codigo = static_cast<int>(u % faixa);
        if (ValidarCodigoDFe(codigo, numeroDoc, digitos))
            return codigo;
    }
    throw DURIvOReDedodadur(QStringLiteral("Não foi possível gerar um código numérico válido"));
}

int GerarCodigoDFe(int numeroDoc, int digitos)
{
    return GerarCodigoDFe(numeroDoc, digitos, currentSource());
}

// ---------------------------------------------------------------------------------------------

QString FormatarChaveAcesso(const QString &chave)
{
    const QString d = OnlyNumber(chave);
    QStringList grupos;
    // A complete key gives eleven groups of four; for another length the last group may be
    // shorter.
    for (qsizetype i = 0; i < d.size(); i += 4)
        grupos << d.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

QString FormatarNumeroDocumentoFiscal(const QString &numero)
{
    // 1234 is padded to 000001234 and comes out as 000.001.234.
    const QString n = VIRaUtil::PadLeft(numero.trimmed(), 9, QLatin1Char('0'));
    return n.left(n.size() - 6) + QLatin1Char('.') + n.mid(n.size() - 6, 3) + QLatin1Char('.') + n.right(3);
}

bool ValidaRE(const QString &re, int anoAtual)
{
    // An empty text or twelve zeros is accepted before any other check.
    if (re.isEmpty() || re == QLatin1String("000000000000"))
        return true;
    if (re.size() != 12 || !VIRaUtil::StrIsNumber(re))
        return false;
    const int ano = re.left(2).toInt();
    const int atual = anoCorrente(anoAtual) % 100;
    // The added 100 is needed because % keeps the sign in C++. Year 23 seen from 24 gives -1 and
    // then 99, the year before; year 99 seen from 2000 also gives 99. The current year and one on
    // either side pass.
    const int diff = ((ano - atual) % 100 + 100) % 100; // years on a two-digit circle
    if (!(diff == 0 || diff == 1 || diff == 99))
        return false;
    // The last three digits are a sequence that starts at 001; the seven between year and sequence
    // only have to be digits.
    const int seq = re.mid(9, 3).toInt();
    return seq >= 1 && seq <= 999;
}

bool ValidaDrawback(const QString &drawback, int anoAtual)
{
    QString d = OnlyNumber(drawback);
    // Eleven digits carry a four-digit year, whose first two digits are dropped unchecked, so both
    // forms go on as nine digits.
    if (d.size() == 11)
        d = d.mid(2);
    if (d.size() != 9)
        return false;
    const int ano = d.left(2).toInt();
    const int atual = anoCorrente(anoAtual) % 100;
    const int diff = ((ano - atual) % 100 + 100) % 100;
    // Two years on either side of the current one are accepted, on the same two-digit circle as
    // ValidaRE.
    if (!(diff <= 2 || diff >= 98))
        return false;
    return digitoModulo11Pesos(d.left(8)) == d[8].unicode() - '0';
}

bool ValidaRECOPI(const QString &recopi)
{
    const QString d = OnlyNumber(recopi);
    if (d.size() != 20)
        return false;
    // Weights run 1 to 18 from the right and then start again, so in the 19-digit pass the
    // leftmost digit has weight 1. The second check digit covers the first, hence the two lengths.
    auto dv = [](const QString &s) {
        int soma = 0, peso = 1;
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            soma += (s[i].unicode() - '0') * peso;
            peso = peso >= 18 ? 1 : peso + 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return dv(d.left(18)) == d[18].unicode() - '0' && dv(d.left(19)) == d[19].unicode() - '0';
}

bool ValidaNVE(const QString &nve)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]{2}[0-9]{4}$"));
    return re.match(nve).hasMatch();
}

bool XmlTemAssinaturaPreenchida(const QByteArray &xml)
{
    // any prefix: "<SignatureValue" or "<ds:SignatureValue", then its text up to the next '<'
    for (qsizetype p = xml.indexOf("SignatureValue"); p >= 0; p = xml.indexOf("SignatureValue", p + 14)) {
        // The name must follow '<' or a prefix's ':', which passes over the closing tag
        // </SignatureValue>.
        if (p == 0 || (xml[p - 1] != '<' && xml[p - 1] != ':'))
            continue;
        const qsizetype gt = xml.indexOf('>', p);
        // A self-closed element has no value; the search goes on to the next one.
        if (gt < 0 || xml[gt - 1] == '/')
            continue;
        const qsizetype lt = xml.indexOf('<', gt);
        // Blank text counts as empty. When no '<' follows, `lt` is -1 and the test fails as well.
        if (lt > gt + 1 && !xml.mid(gt + 1, lt - gt - 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Looks only for the tag, so an empty signature template counts as signed here;
// XmlTemAssinaturaPreenchida is the one that asks for a value.
bool XmlEstaAssinado(const QString &xml)
{
    // searched in place: no lowered copy of the whole document
    return xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------

namespace {
// The table of one file at a time. The hash serves the search by code, where a repeated code keeps
// its last line; the list keeps the file's order, so the search by name returns the first match.
struct Municipios {
    QString arquivo;
    bool carregado = false;
    QHash<int, QPair<QString, QString>> porCodigo; // code -> (UF, name)
    QVector<std::tuple<int, QString, QString>> lista;
};
// Callers must hold this for as long as they use the table's reference, because a call for another
// folder replaces the contents.
std::mutex g_munMutex;
Municipios &municipios()
{
    static Municipios m;
    return m;
}

// Loads the table of the folder (once per file); throws DURIvOReDedodadur on a file error.
Municipios &carregarMunicipios(const QString &pasta)
{
    Municipios &m = municipios();
    const QString dir = pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta;
    const QString arq = QDir(dir).filePath(QStringLiteral("VIRaIBGE.txt"));
    // The path alone decides: a file changed on disk is not read again while its path stays the
    // loaded one.
    if (m.carregado && m.arquivo == arq)
        return m;
    QFile f(arq);
    if (!f.open(QIODevice::ReadOnly))
        throw DURIvOReDedodadur(QStringLiteral("Arquivo de municípios não encontrado: %1").arg(arq));
    // The former table is dropped only after the new file has opened, so a failed open leaves it
    // usable.
    m = Municipios();
    m.arquivo = arq;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                     Qt::SkipEmptyParts);
    for (const QString &l : linhas) {
        const QStringList c = l.split(QLatin1Char(';'));
        // Lines with fewer than three fields, or whose code is not a number, such as a heading,
        // are skipped without an error.
        if (c.size() < 3)
            continue;
        bool ok = false;
        const int cod = c[0].trimmed().toInt(&ok);
        if (!ok)
            continue;
        m.porCodigo.insert(cod, {c[1].trimmed(), c[2].trimmed()});
        m.lista.append({cod, c[1].trimmed(), c[2].trimmed()});
    }
    // Set last, so a load interrupted by an exception is done again on the next call.
    m.carregado = true;
    return m;
}
} // namespace

void ObterNomeMunicipio(int codigo, QString &uf, QString &nome, const QString &pasta, bool gerarException)
{
    // Cleared first, so a code that is not found gives two empty texts.
    uf.clear();
    nome.clear();
    // The first two of the seven digits are the state: 3550308 / 100000 is 35. An unknown state
    // returns before the file is touched, without an exception even when gerarException is set.
    if (!ValidarCodigoUF(codigo / 100000))
        return;
    std::lock_guard<std::mutex> g(g_munMutex);
    try {
        Municipios &m = carregarMunicipios(pasta);
        const auto it = m.porCodigo.constFind(codigo);
        if (it != m.porCodigo.constEnd()) {
            uf = it->first;
            nome = it->second;
        }
    } catch (const DURIvOReDedodadur &) {
        if (gerarException)
            throw;
    }
}

int ObterCodigoMunicipio(const QString &nome, const QString &uf, const QString &pasta)
{
    std::lock_guard<std::mutex> g(g_munMutex);
    try {
        Municipios &m = carregarMunicipios(pasta);
        // Accents and case are removed on both sides, so "São Paulo" finds "SAO PAULO".
        const QString alvo = VIRaUtil::TiraAcentos(nome.trimmed()).toUpper();
        for (const auto &[cod, u, n] : m.lista)
            if (u.compare(uf.trimmed(), Qt::CaseInsensitive) == 0 && VIRaUtil::TiraAcentos(n).toUpper() == alvo)
                return cod;
    } catch (const DURIvOReDedodadur &) {
    }
    // 0 stands both for a name that is not in the table and for a file that could not be read.
    return 0;
}

QString CalcularHashCSRT(const QString &csrt, const QString &chave)
{
    // The CSRT comes first and the key after it; the other order gives a different hash.
    const QByteArray bytes = Cp1252::encode(csrt + chave);
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<size_t>(bytes.size()), md);
    // Base64 is taken of the 20 raw bytes, not of their hexadecimal text.
    return QString::fromLatin1(EncodeBase64(QByteArray(reinterpret_cast<const char *>(md), SHA_DIGEST_LENGTH)));
}

QString ObterDFeXML(const QString &xml, const QString &elemento, const QString &namespaceUri)
{
    QString declaracao;
    const QString t = xml.trimmed();
    if (t.startsWith(QLatin1String("<?xml"))) {
        const qsizetype e = t.indexOf(QLatin1String("?>"));
        if (e >= 0)
            declaracao = t.left(e + 2);
    }
    QString resultado;
    const QString abre = QLatin1Char('<') + elemento + QStringLiteral(" xmlns");
    const QString fecha = QStringLiteral("</") + elemento + QLatin1Char('>');
    const qsizetype p = xml.indexOf(abre);
    if (p >= 0) {
        const qsizetype f = xml.indexOf(fecha, p);
        const qsizetype fim = f < 0 ? xml.size() : f;
        // The element already declares its namespace and is kept with its attributes. The cut
        // stops before the closing tag, which is then added, so an element without one is closed
        // at the end of the text.
        resultado = xml.mid(p, fim - p) + fecha;
    } else {
        // Used when xmlns does not directly follow the name, as in a prefixed element. Only the
        // content is kept, up to the first closing tag, and wrapped in a new start tag with the
        // given namespace; the old tag's attributes are dropped.
        const QRegularExpression re(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?%1(?:\\s[^>]*)?>(.*?)</(?:[A-Za-z_][\\w.-]*:)?%1>")
                                        .arg(QRegularExpression::escape(elemento)),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(xml);
        const QString conteudo = m.hasMatch() ? m.captured(1) : QString();
        if (!conteudo.isEmpty())
            resultado = QLatin1Char('<') + elemento + QStringLiteral(" xmlns=\"") + namespaceUri + QStringLiteral("\">") +
                        conteudo + fecha;
    }
    if (!resultado.isEmpty())
        resultado.prepend(declaracao);
    return resultado;
}

bool GravarEmStreamVazio(QIODevice &AStream, const QByteArray &ADados)
{
    // QBuffer ignores setData while open, so it is closed first and opened again below, empty and
    // at position 0.
    if (auto *buf = qobject_cast<QBuffer *>(&AStream)) {
        buf->close();
        buf->setData(QByteArray());
    }
    // A device other than a buffer that is already open is written from where it stands, without
    // being emptied.
    if (!AStream.isOpen() && !AStream.open(QIODevice::WriteOnly))
        return false;
    if (AStream.write(ADados) != ADados.size())
        return false;
    auto *f = qobject_cast<QFileDevice *>(&AStream);
    // Only files need the further check; other devices are done once write has taken all the
    // bytes.
    return !f || platform::TudoNoDisco(*f);
}

QString MotivoStreamNaoGravado(const QIODevice &AStream)
{
    if (const auto *f = qobject_cast<const QFileDevice *>(&AStream); f && !f->fileName().isEmpty())
        return platform::MensagemNaoGravado(QDir::toNativeSeparators(f->fileName()));
    return QStringLiteral("O destino não recebeu todos os bytes.");
}

QByteArray CompactarGzip(const QByteArray &dados)
{
    z_stream z{};
    // 31 is the largest window, 15, plus the 16 by which zlib is asked for a gzip header and
    // trailer.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw DURIvOReDedodadur(QStringLiteral("Erro ao compactar o lote."));
    // deflateBound gives the worst case, so a single deflate call with Z_FINISH can end the
    // stream; any result other than Z_STREAM_END is then an error.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(dados.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // Released before the result is tested, so the zlib state does not leak when the exception is
    // thrown.
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw DURIvOReDedodadur(QStringLiteral("Erro ao compactar o lote."));
    saida.resize(static_cast<qsizetype>(z.total_out));
    return saida;
}
