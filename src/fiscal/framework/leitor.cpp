#include "fiscal/framework/leitor.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/virautil.h"
#include "platform/cp1252.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

#include <QFile>
#include <QStringDecoder>

#include <cmath>
#include <mutex>

using VIRaUtil::UpperAscii;

namespace {
std::mutex g_hookMutex;
TLeitorLerValorCampoHook g_hook;

const QChar kMask(0xFFFF); // stands in for every character of a comment, PI or CDATA content

// The searchable copy: comments and processing instructions wholly masked, CDATA sections masked
// inside their markers. Same length as the text, so offsets hold for both.
QString maskMarkup(const QString &t)
{
    if (!t.contains(QLatin1String("<!--")) && !t.contains(QLatin1String("<?")) && !t.contains(QLatin1String("<![CDATA[")))
        return t;
    QString m = t;
    QChar *d = m.data();
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        if (t[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        QStringView rest = QStringView(t).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            qsizetype e = t.indexOf(QLatin1String("-->"), i + 4);
            e = e < 0 ? n : e + 3;
            for (qsizetype k = i; k < e; ++k) d[k] = kMask;
            i = e;
        } else if (rest.startsWith(QLatin1String("<?"))) {
            qsizetype e = t.indexOf(QLatin1String("?>"), i + 2);
            e = e < 0 ? n : e + 2;
            for (qsizetype k = i; k < e; ++k) d[k] = kMask;
            i = e;
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            const qsizetype s = i + 9;
            qsizetype e = t.indexOf(QLatin1String("]]>"), s);
            if (e < 0) e = n;
            for (qsizetype k = s; k < e; ++k) d[k] = kMask;
            i = e < n ? e + 3 : n;
        } else {
            ++i;
        }
    }
    return m;
}

// indexOf limited to [from, end): never scans past the group being searched.
qsizetype achar(const QString &texto, const QString &agulha, qsizetype from, qsizetype end)
{
    if (from < 0 || from >= end)
        return -1;
    const qsizetype p = QStringView(texto).mid(from, end - from).indexOf(agulha);
    return p < 0 ? -1 : from + p;
}

[[noreturn]] void conteudoInvalido(const QString &tag, const QString &conteudo)
{
    throw EConvertError(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, conteudo));
}

int campoNumerico(const QString &tag, const QString &c, qsizetype pos, qsizetype len, bool opcional = false,
                  bool *presente = nullptr)
{
    const QString s = c.mid(pos, len);
    if (s.size() != len || !VIRaUtil::StrIsNumber(s)) {
        if (opcional) {
            if (presente) *presente = false;
            return 0;
        }
        conteudoInvalido(tag, c);
    }
    if (presente) *presente = true;
    return s.toInt();
}

TDateTime montar(const QString &tag, const QString &c, int a, int m, int d, int h = 0, int n = 0, int s = 0)
{
    TDateTime out;
    if (!TDateTime::tryEncodeDateTime(a, m, d, h, n, s, 0, out))
        conteudoInvalido(tag, c);
    return out;
}

// "1.234,56" -> "1234.56": the last separator is the decimal one, the others are dropped.
bool normalizarDecimal(const QString &in, QString &out)
{
    const QString t = in.trimmed();
    qsizetype last = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))
            last = i;
    QString n;
    n.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            if (i == last) n.append(QLatin1Char('.'));
            continue;
        }
        n.append(ch);
    }
    // digits with an optional sign, decimal point and exponent: "inf" and "nan" are not numbers
    bool digito = false;
    for (const QChar ch : n) {
        if (ch.unicode() >= '0' && ch.unicode() <= '9')
            digito = true;
        else if (ch != QLatin1Char('.') && ch != QLatin1Char('+') && ch != QLatin1Char('-') &&
                 ch != QLatin1Char('e') && ch != QLatin1Char('E'))
            return false;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !digito || !std::isfinite(v))
        return false;
    out = n;
    return true;
}

QString decimalDeInteiro(const QString &c, int casas)
{
    QString dig = VIRaUtil::OnlyNumber(c);
    bool neg = c.trimmed().startsWith(QLatin1Char('-'));
    if (dig.size() < casas + 1)
        dig = QString(casas + 1 - dig.size(), QLatin1Char('0')) + dig;
    return (neg ? QStringLiteral("-") : QString()) + dig.left(dig.size() - casas) + QLatin1Char('.') + dig.right(casas);
}

} // namespace

void SetOnLeitorLerValorCampo(TLeitorLerValorCampoHook hook)
{
    std::lock_guard<std::mutex> g(g_hookMutex);
    g_hook = std::move(hook);
}

struct TLeitor::Doc {
    QString text;
    QString masked;
    QString upper; // ASCII upper case of masked
};

std::shared_ptr<const TLeitor::Doc> TLeitor::makeDoc(const QString &texto)
{
    auto d = std::make_shared<Doc>();
    d->text = texto;
    d->masked = maskMarkup(texto);
    d->upper = UpperAscii(d->masked);
    return d;
}

QString TLeitor::View::text() const
{
    if (empty())
        return QString();
    if (begin == 0 && end == doc->text.size())
        return doc->text;
    return doc->text.mid(begin, end - begin);
}

TLeitor::TLeitor() : FArquivo(makeDoc(QString())), FNivel(11), FItemCache(11)
{
}

TLeitor::~TLeitor() = default;

QString TLeitor::Arquivo() const { return FArquivo->text; }

void TLeitor::SetArquivo(const QString &texto)
{
    FArquivo = makeDoc(texto);
}

QString TLeitor::Grupo() const { return FGrupo.text(); }

void TLeitor::SetGrupo(const QString &texto)
{
    if (texto == FArquivo->text) {
        FGrupo = View{FArquivo, 0, FArquivo->text.size()};
        return;
    }
    auto d = makeDoc(texto);
    FGrupo = View{d, 0, texto.size()};
}

QString TLeitor::Nivel(int nivel) const
{
    if (nivel == 0)
        return FArquivo->text;
    if (nivel < 0 || nivel >= FNivel.size())
        return QString();
    return FNivel[nivel].text();
}

bool TLeitor::CarregarArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    const QByteArray raw = f.readAll();
    QString texto;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        texto = QString::fromUtf8(raw.mid(3));
    } else if (raw.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringConverter::Utf16LE);
        texto = dec(raw.mid(2));
    } else if (raw.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringConverter::Utf16BE);
        texto = dec(raw.mid(2));
    } else {
        texto = Cp1252::decode(raw);
    }
    // TStringList.LoadFromFile + Text: every line ended by CR LF
    QString out;
    out.reserve(texto.size() + 16);
    qsizetype start = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QStringView(texto).mid(start, i - start);
            out += QLatin1String("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n) {
        out += QStringView(texto).mid(start);
        out += QLatin1String("\r\n");
    }
    SetArquivo(out);
    return true;
}

bool TLeitor::CarregarArquivo(QTextStream &stream)
{
    SetArquivo(stream.readAll());
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString &tagInicio, const QString &tagFim, int item)
{
    if (nivel < 1 || nivel >= FNivel.size())
        return QString();
    const QString ini = tagInicio.trimmed();
    const QString fim = tagFim.trimmed().isEmpty() ? ini : tagFim.trimmed();

    FNivel[0] = View{FArquivo, 0, FArquivo->text.size()};
    const View base = FNivel[nivel - 1];
    FGrupo = View();
    if (base.empty() || ini.isEmpty())
        return QString();
    const QString &m = base.doc->masked;
    const qsizetype b = base.begin, e = base.end;
    const QString fecha = QStringLiteral("</") + fim + QLatin1Char('>');
    const QString fechaNs = QStringLiteral("</") + fim + QLatin1Char(':');

    auto acharFecha = [&](qsizetype from, qsizetype &len) -> qsizetype {
        qsizetype p = achar(m, fecha, from, e);
        if (p >= 0) {
            len = fecha.size();
            return p;
        }
        p = achar(m, fechaNs, from, e);
        if (p >= 0) {
            len = fim.size() + 3; // the layout cuts after length(end tag) + 3 characters
            return p;
        }
        return -1;
    };

    // Items before the one asked: continue from the previous call when it read the item before.
    qsizetype corte = b;
    int feitos = 1;
    ItemCache &cache = FItemCache[nivel];
    if (item > 1 && cache.doc.lock() == base.doc && cache.begin == b && cache.end == e && cache.tagFim == fim &&
        cache.item <= item && cache.item >= 1) {
        corte = cache.corte;
        feitos = cache.item;
    }
    for (int i = feitos; i < item; ++i) {
        const qsizetype p = achar(m, fecha, corte, e);
        if (p < 0)
            return QString();
        corte = p + fecha.size();
    }
    cache = ItemCache{base.doc, b, e, fim, item, corte};

    qsizetype lenFecha = 0;
    const qsizetype pf = acharFecha(corte, lenFecha);
    if (pf < 0)
        return QString();
    const qsizetype limite = pf + lenFecha; // the search text ends just after that closing tag

    auto acharInicio = [&](const QString &s) -> qsizetype { return achar(m, s, corte, limite); };
    qsizetype pi = acharInicio(QLatin1Char('<') + ini + QLatin1Char('>'));
    if (pi < 0) pi = acharInicio(QLatin1Char('<') + ini + QLatin1Char(' '));
    if (pi < 0) pi = acharInicio(QLatin1Char('<') + ini + QLatin1Char(':'));
    if (pi < 0)
        return QString();

    qsizetype fimGrupo = limite;
    while (fimGrupo > pi && base.doc->text[fimGrupo - 1].unicode() <= 32)
        --fimGrupo;
    View v{base.doc, pi, fimGrupo};
    FNivel[nivel] = v;
    FGrupo = v;
    return v.text();
}

QString TLeitor::conteudoCampo(const QString &tagIn, const QString &tagParada) const
{
    if (FGrupo.empty())
        return QString();
    const QString tag = UpperAscii(tagIn.trimmed());
    if (tag.isEmpty())
        return QString();
    const QString &u = FGrupo.doc->upper;
    const qsizetype b = FGrupo.begin, e = FGrupo.end;

    // The first start tag of the element: "<TAG" followed by ">", "/" or a blank.
    auto primeiroInicio = [&](const QString &t) -> qsizetype {
        const QString abre = QLatin1Char('<') + t;
        qsizetype p = achar(u, abre, b, e);
        while (p >= 0) {
            const qsizetype q = p + abre.size();
            if (q < e) {
                const QChar c = u[q];
                if (c == QLatin1Char('>') || c == QLatin1Char('/') || c.unicode() <= 32)
                    return p;
            }
            p = achar(u, abre, p + 1, e);
        }
        return -1;
    };

    const qsizetype pi = primeiroInicio(tag);
    if (pi < 0)
        return QString();
    if (!tagParada.trimmed().isEmpty()) {
        const qsizetype pp = primeiroInicio(UpperAscii(tagParada.trimmed()));
        if (pp >= 0 && pp < pi)
            return QString(); // the field lies after the stop tag
    }
    const qsizetype gt = achar(u, QStringLiteral(">"), pi, e);
    if (gt < 0)
        return QString();
    if (u[gt - 1] == QLatin1Char('/'))
        return QString(); // <tag/> or <tag attr="x"/>
    const qsizetype ini = gt + 1;
    const qsizetype fim = achar(u, QStringLiteral("</") + tag + QLatin1Char('>'), ini, e);
    if (fim < 0)
        return QString();
    return VIRaUtil::TrimCtl(QStringView(FGrupo.doc->text).mid(ini, fim - ini));
}

QVariant TLeitor::rCampo(TpcnTipoCampo tipo, const QString &tagIn, const QString &tagParada)
{
    const QString tag = UpperAscii(tagIn.trimmed());
    const QString c = conteudoCampo(tagIn, tagParada);

    TLeitorLerValorCampoHook hook;
    {
        std::lock_guard<std::mutex> g(g_hookMutex);
        hook = g_hook;
    }
    if (hook) {
        bool tratado = false;
        QVariant r;
        hook(tipo, tagIn, c, tratado, r);
        if (tratado)
            return r;
    }

    switch (tipo) {
    case tcStr:
        return ReverterFiltroTextoXML(c);
    case tcEsp:
        return c;
    case tcInt:
    case tcInt64: {
        if (c.isEmpty())
            return tipo == tcInt ? QVariant(0) : QVariant(qlonglong(0));
        QString t = c.trimmed();
        const bool sinal = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
        if (!VIRaUtil::StrIsNumber(QStringView(t).mid(sinal ? 1 : 0)))
            conteudoInvalido(tag, c);
        bool ok = false;
        if (tipo == tcInt) {
            const int v = t.toInt(&ok);
            if (!ok) conteudoInvalido(tag, c);
            return v;
        }
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) conteudoInvalido(tag, c);
        return v;
    }
    case tcDe2: case tcDe3: case tcDe4: case tcDe5: case tcDe6: case tcDe7: case tcDe8: case tcDe10: {
        if (c.isEmpty())
            return 0.0;
        if (FloatIsIntString)
            return decimalDeInteiro(c, CasasDecimais(tipo)).toDouble();
        QString n;
        if (!normalizarDecimal(c, n))
            return 0.0;
        return n.toDouble();
    }
    case tcDat:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 5, 2),
                                          campoNumerico(tag, c, 8, 2)));
    case tcDatCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 4, 2),
                                          campoNumerico(tag, c, 6, 2)));
    case tcDatVcto:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 6, 4), campoNumerico(tag, c, 3, 2),
                                          campoNumerico(tag, c, 0, 2)));
    case tcDatBol:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 4, 4), campoNumerico(tag, c, 2, 2),
                                          campoNumerico(tag, c, 0, 2)));
    case tcHor:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, 1899, 12, 30, campoNumerico(tag, c, 0, 2),
                                          campoNumerico(tag, c, 3, 2), campoNumerico(tag, c, 6, 2)));
    case tcHorCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, 1899, 12, 30, campoNumerico(tag, c, 0, 2),
                                          campoNumerico(tag, c, 2, 2), campoNumerico(tag, c, 4, 2)));
    case tcDatHorCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 4, 2),
                                          campoNumerico(tag, c, 6, 2), campoNumerico(tag, c, 8, 2),
                                          campoNumerico(tag, c, 10, 2), campoNumerico(tag, c, 12, 2)));
    case tcDatHor: {
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        int a, m, d, h, n, s;
        if (c.contains(QLatin1Char('/'))) {
            d = campoNumerico(tag, c, 0, 2);
            m = campoNumerico(tag, c, 3, 2);
            a = campoNumerico(tag, c, 6, 4);
            const bool separado = c.size() > 10 && (c[10] == QLatin1Char('T') || c[10] == QLatin1Char(' '));
            const qsizetype base = separado ? 11 : 10;
            h = campoNumerico(tag, c, base, 2);
            n = campoNumerico(tag, c, base + 3, 2);
            s = campoNumerico(tag, c, base + 6, 2, true);
        } else {
            a = campoNumerico(tag, c, 0, 4);
            m = campoNumerico(tag, c, 5, 2);
            d = campoNumerico(tag, c, 8, 2);
            h = campoNumerico(tag, c, 11, 2);
            n = campoNumerico(tag, c, 14, 2);
            s = campoNumerico(tag, c, 17, 2, true);
        }
        return QVariant::fromValue(montar(tag, c, a, m, d, h, n, s));
    }
    case tcBoolStr: case tcStrOrig: case tcNumStr: case tcDe1:
        throw Exception(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, c));
    }
    return QVariant();
}

Currency TLeitor::rCampoCurrency(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada)
{
    const QString c = conteudoCampo(tag, tagParada);
    if (c.isEmpty())
        return Currency();
    QString n;
    if (FloatIsIntString && CasasDecimais(tipo) > 0)
        n = decimalDeInteiro(c, CasasDecimais(tipo));
    else if (!normalizarDecimal(c, n))
        return Currency();
    bool ok = false;
    Currency v = Currency::fromString(n, &ok);
    return ok ? v : Currency();
}

QString TLeitor::rCampoDecimalTexto(const QString &tag, const QString &tagParada)
{
    const QString c = conteudoCampo(tag, tagParada);
    QString n;
    if (c.isEmpty() || !normalizarDecimal(c, n))
        return QStringLiteral("0");
    return n;
}

QString TLeitor::rCampoCNPJCPF(const QString &tagParada)
{
    const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), tagParada).toString();
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return rCampo(tcStr, QStringLiteral("CPF"), tagParada).toString();
}

QString TLeitor::rAtributo(const QString &atributo, const QString &tag)
{
    if (atributo.isEmpty() || FGrupo.empty())
        return QString();
    const QString &m = FGrupo.doc->masked;
    const qsizetype b = FGrupo.begin, e = FGrupo.end;

    auto inicioValido = [&](qsizetype p) {
        if (p <= b) return true;
        const QChar ant = m[p - 1];
        return ant.unicode() <= 32 || ant == QLatin1Char('"') || ant == QLatin1Char('\'');
    };
    auto acharNome = [&](const QString &s, qsizetype from) -> qsizetype {
        qsizetype p = achar(m, s, from, e);
        while (p >= 0) {
            if (inicioValido(p))
                return p;
            p = achar(m, s, p + 1, e);
        }
        return -1;
    };
    QString nome = atributo;
    QString chave1, chave2;
    if (nome.endsWith(QLatin1Char('='))) {
        chave1 = nome;
        nome.chop(1);
    } else {
        chave1 = nome + QLatin1Char('=');
        chave2 = nome + QLatin1Char(' ');
    }
    auto localizar = [&](qsizetype from) -> qsizetype {
        qsizetype p = acharNome(chave1, from);
        if (p < 0 && !chave2.isEmpty())
            p = acharNome(chave2, from);
        return p;
    };
    qsizetype p = localizar(b);
    if (!tag.trimmed().isEmpty()) {
        QString t = tag.trimmed();
        if (!t.startsWith(QLatin1Char('<')))
            t.prepend(QLatin1Char('<'));
        const qsizetype pt = achar(m, t, b, e);
        if (pt >= 0 && pt > p)
            p = localizar(pt);
    }
    if (p < 0)
        return QString();
    qsizetype i = p + nome.size();
    while (i < e && m[i].unicode() <= 32) ++i;
    if (i < e && m[i] == QLatin1Char('=')) ++i;
    while (i < e && m[i].unicode() <= 32) ++i;
    if (i >= e || (m[i] != QLatin1Char('"') && m[i] != QLatin1Char('\'')))
        return QString();
    const QChar aspa = m[i];
    const qsizetype f = achar(m, QString(aspa), i + 1, e);
    if (f < 0)
        return QString();
    return ReverterFiltroTextoXML(FGrupo.doc->text.mid(i + 1, f - i - 1).trimmed());
}

int TLeitor::PosLast(const QString &subStr, const QString &texto)
{
    return VIRaUtil::PosLast(subStr, texto);
}

void TLeitor::GroupStore()
{
    FGroup.append(FGrupo);
}

void TLeitor::GroupRestore(bool remover)
{
    if (FGroup.isEmpty()) {
        FGrupo = View{FArquivo, 0, FArquivo->text.size()};
        return;
    }
    FGrupo = FGroup.last();
    if (remover)
        FGroup.removeLast();
}
