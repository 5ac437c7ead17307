/*
 * Turns an item's text into a list of terms once, then evaluates that list against the current
 * record, page and clock. The parser checks names while it reads, through a field callback and the
 * report itself, and stores parameter and report value names in upper case, the form evaluation
 * compares against. Evaluation needs the providers in Avaliacao; where one is absent the term
 * comes out empty instead of failing.
 */
#include "expressao.h"

#include "mascara.h"
#include "relatorio.h"

namespace report {

namespace {

// Upper case, because compilar looks names up after toUpper(). A name added here also needs a
// branch in avaliar, or it compiles and then evaluates to an invalid QVariant.
const QStringList& valoresRelatorio()
{
    static const QStringList v{QStringLiteral("DATESHORT"), QStringLiteral("TIMESHORT"), QStringLiteral("DATELONG"),
                               QStringLiteral("TIMELONG"), QStringLiteral("CURRENTPAGE"), QStringLiteral("TOTALPAGES"),
                               QStringLiteral("DATE"), QStringLiteral("TIME")};
    return v;
}

}  // namespace

std::shared_ptr<const Expressao> Expressao::compilar(const QString& texto,
                                                     const std::function<bool(const QString&)>& temCampo,
                                                     const Relatorio& relatorio)
{
    auto e = std::make_shared<Expressao>();
    const int n = texto.size();
    int i = 0;
    auto pula = [&] { while (i < n && texto[i].isSpace()) ++i; };
    // Builds the exception and leaves the throw to the caller. Both arguments go in a single arg()
    // call, so a "%2" inside the user's text is not taken for a placeholder.
    auto erro = [&](const QString& m) {
        return ErroRelatorio(QStringLiteral("Expressão \"%1\": %2").arg(texto, m));
    };
    // Terms and "+" must alternate, and this flag says which one comes next. It starts true, so a
    // leading "+" is rejected as an unexpected character.
    bool esperaTermo = true;
    while (true) {
        pula();
        if (i >= n) break;
        if (!esperaTermo) {
            if (texto[i] != u'+') throw erro(QStringLiteral("esperado \"+\" na posição %1").arg(i + 1));
            ++i;
            esperaTermo = true;
            continue;
        }
        const QChar c = texto[i];
        Termo t;
        if (c == u'\'' || c == u'"') {
            QString lit;
            ++i;
            while (true) {
                if (i >= n) throw erro(QStringLiteral("texto sem fim"));
                if (texto[i] == c) {
                    // A doubled quote stands for one quote inside the text: 'd''água' gives
                    // d'água. The other kind of quote needs no doubling.
                    if (i + 1 < n && texto[i + 1] == c) { lit += c; i += 2; continue; }
                    ++i;
                    break;
                }
                lit += texto[i++];
            }
            t.tipo = Tipo::Literal;
            t.literal = lit;
        } else if (c.isDigit()) {
            // The digits stay as text, so 1.50 joins as "1.50". A sign is not part of a number
            // here: "-" is an unexpected character.
            const int ini = i;
            while (i < n && (texto[i].isDigit() || texto[i] == u'.')) ++i;
            t.tipo = Tipo::Literal;
            t.literal = texto.mid(ini, i - ini);
        } else if (c.isLetter() || c == u'_') {
            const int ini = i;
            while (i < n && (texto[i].isLetterOrNumber() || texto[i] == u'_' || texto[i] == u'.')) ++i;
            const QString nome = texto.mid(ini, i - ini);
            // Only the first dot splits the name: "a.b.c" has prefix "A" and rest "b.c". The
            // prefix is upper-cased to match Param and Report in any case.
            const int ponto = nome.indexOf(u'.');
            const QString prefixo = ponto < 0 ? QString() : nome.left(ponto).toUpper();
            const QString resto = ponto < 0 ? nome : nome.mid(ponto + 1);
            if (prefixo == QLatin1String("PARAM")) {
                if (!relatorio.temParametro(resto)) throw erro(QStringLiteral("parâmetro desconhecido \"%1\"").arg(resto));
                t.tipo = Tipo::Parametro;
                t.nome = resto.toUpper();
            } else if (prefixo == QLatin1String("REPORT")) {
                if (!valoresRelatorio().contains(resto.toUpper()))
                    throw erro(QStringLiteral("valor desconhecido \"%1\"").arg(nome));
                t.tipo = Tipo::Valor;
                t.nome = resto.toUpper();
                // Recorded while compiling, so a caller can learn that the page total is needed
                // without evaluating anything.
                if (t.nome == QLatin1String("TOTALPAGES")) e->usaTotalPaginas = true;
            } else {
                // a data view's name before the field is accepted and dropped
                const QString campo = ponto < 0 ? nome : resto;
                // An empty callback means the item has no fields at all, so every field name is an
                // error. The name is kept as written, unlike parameters.
                if (!temCampo || !temCampo(campo)) throw erro(QStringLiteral("campo desconhecido \"%1\"").arg(campo));
                t.tipo = Tipo::Campo;
                t.nome = campo;
            }
        } else {
            throw erro(QStringLiteral("caractere inesperado \"%1\"").arg(c));
        }
        e->termos.push_back(std::move(t));
        esperaTermo = false;
    }
    // Reached with a pending "+" only when something came before it. Blank text passes and gives
    // an expression without terms.
    if (esperaTermo && !e->termos.empty()) throw erro(QStringLiteral("termina com \"+\""));
    return e;
}

QString textoDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    // Decimal's type id is assigned at run time, so it cannot be a case label and is tested before
    // the switch.
    if (v.userType() == qMetaTypeId<Decimal>()) return formatarNumero(v, QString());
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double: case QMetaType::Float: return formatarNumero(v, QString());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

QVariant Expressao::avaliar(const Avaliacao& a) const
{
    // Gives a term's value in its own type. The time comes from a.agora and not from the system
    // clock, so items evaluated with the same Avaliacao show the same instant.
    auto valor = [&](const Termo& t) -> QVariant {
        switch (t.tipo) {
        case Tipo::Literal: return t.literal;
        case Tipo::Campo: return a.campo ? a.campo(t.nome) : QVariant();
        case Tipo::Parametro: return a.relatorio ? a.relatorio->parametro(t.nome) : QString();
        case Tipo::Valor:
            if (t.nome == QLatin1String("DATESHORT") || t.nome == QLatin1String("DATE")) return dataCurta(a.agora);
            if (t.nome == QLatin1String("TIMESHORT") || t.nome == QLatin1String("TIME")) return horaCurta(a.agora);
            if (t.nome == QLatin1String("DATELONG")) return dataLonga(a.agora);
            if (t.nome == QLatin1String("TIMELONG")) return horaLonga(a.agora);
            if (t.nome == QLatin1String("CURRENTPAGE")) return QString::number(a.pagina);
            if (t.nome == QLatin1String("TOTALPAGES")) return a.totalPaginas > 0 ? QString::number(a.totalPaginas) : QStringLiteral("...");  // not counted yet
            return QVariant();
        }
        return QVariant();
    };
    // Returned before any conversion to text, since a mask could no longer tell a date or a number
    // from a string.
    if (termos.size() == 1) return valor(termos[0]);
    QString r;
    // A null value adds nothing: 'Nome: ' + a null field prints "Nome: ". With no terms the result
    // is an empty string.
    for (const Termo& t : termos) r += textoDe(valor(t));
    return r;
}

}  // namespace report
