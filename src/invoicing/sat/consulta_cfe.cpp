/*
 * Checks what the user typed, recognises the portal's pages by fixed phrases and turns their HTML
 * into plain text. The functions share no state; ConversaPortalCFe chains them. ConferirConsulta
 * runs before a post; on the page that comes back, TextoHtml makes the text that ErrosPortal and
 * EhResposta search, then CortarResposta works on the raw HTML and its cut goes through TextoHtml
 * again.
 */
#include "invoicing/sat/consulta_cfe.h"

#include <libxml/HTMLparser.h>

namespace consultacfe {

// Eleven groups of four joined by hyphens are 54 characters and become 44; a space inside the key
// stays and counts.
QString ChaveCFe(const QString& digitada) { return QString(digitada).remove(QLatin1Char('-')).trimmed(); }

std::optional<RecusaConsulta> ConferirConsulta(const QString& chaveDigitada, const QString& captcha)
{
    if (ChaveCFe(chaveDigitada).size() != 44)
        return RecusaConsulta{QStringLiteral("A chave deve conter 44 (quarenta e quatro) caracteres!"), QStringLiteral("chave"), true};
    // Tested before the length so that an empty captcha gets its own message, with nothing to
    // clear.
    if (captcha.trimmed().isEmpty()) return RecusaConsulta{QStringLiteral("Captcha não informado!"), QStringLiteral("captcha"), false};
    if (captcha.trimmed().size() != 4)
        return RecusaConsulta{QStringLiteral("Captcha deve conter 4 (quatro) caracteres!"), QStringLiteral("captcha"), true};
    return std::nullopt;
}

QStringList ErrosPortal(const QString& texto)
{
    QStringList r;
    // The search is case-sensitive and needs the phrase on one line of the text; several messages
    // can come from one page.
    if (texto.contains(QStringLiteral("texto digitado não confere com o texto exibido na imagem")))
        r << QStringLiteral("Captcha digitado ncorretamente!");
    if (texto.contains(QStringLiteral("Chave de acesso inválida"))) r << QStringLiteral("Chave de acesso inválida!");
    if (texto.contains(QStringLiteral("Cupom temporariamente")))
        r << QStringLiteral("Cupom temporariamente ndisponível, consulte mais tarde.");
    return r;
}

bool EhResposta(const QString& texto) { return texto.contains(QStringLiteral("CNPJ:")); }

QString CortarResposta(const QString& html)
{
    const QString inicio = QStringLiteral("<TABLE cellSpacing=0 cellPadding=0 align=center border=0>");
    // A cancelled coupon's page has its own end marker, so the cancellation element's id decides
    // which one to look for.
    const QString fim = html.contains(kIdCancelamento) ? QStringLiteral("<DIV style=\"FONT-WEIGHT: bold\"></DIV></DIV><BR>")
                                                       : QStringLiteral("<DIV>&nbsp; </DIV><BR>");
    QStringList saida;
    bool copiando = false;
    for (QString linha : html.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (!copiando) {
            // The marker must fill the whole line, apart from outer spaces; a table tag sharing
            // its line with other markup does not start the copy.
            if (linha.trimmed() != inicio) continue;
            copiando = true;
            saida << QStringLiteral("<TABLE cellSpacing=0 cellPadding=0 align=left border=0>");
            continue;
        }
        saida << linha;
        // The marker line is already copied when the loop stops; if it does not come, the copy
        // runs to the end of the page.
        if (linha.trimmed() == fim) break;
    }
    return saida.join(QLatin1Char('\n'));
}

namespace {

// Block elements break the line before their content and cells add a space after it, so
// neighbouring cells do not run together: a row with cells "CNPJ:" and "1" gives a line break,
// then "CNPJ: 1 ".
void textoNoHtml(xmlNode* n, QString& r)
{
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content) {
            r += QString::fromUtf8(reinterpret_cast<const char*>(n->content));
        } else if (n->type == XML_ELEMENT_NODE) {
            const QByteArray nome = QByteArray(reinterpret_cast<const char*>(n->name)).toLower();
            if (nome == "script" || nome == "style") continue;
            if (nome == "br" || nome == "tr" || nome == "div" || nome == "p") r += QLatin1Char('\n');
            textoNoHtml(n->children, r);
            if (nome == "td") r += QLatin1Char(' ');
        }
    }
}

}  // namespace

QString TextoHtml(const QString& html)
{
    // The bytes are UTF-8 by construction, so the parser is told so, whatever charset the page
    // declares.
    const QByteArray bytes = html.toUtf8();
    htmlDocPtr doc = htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
    if (!doc) return {};
    QString r;
    textoNoHtml(xmlDocGetRootElement(doc), r);
    xmlFreeDoc(doc);
    r.replace(QChar(0xA0), QLatin1Char(' '));
    QStringList linhas;
    // Blank lines go and runs of spaces become one, which lets the phrases above match despite the
    // page's spacing.
    for (const QString& l : r.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    return linhas.join(QLatin1Char('\n'));
}

// The stem covers "Cancelado" and "CANCELAMENTO" alike. It is applied to the cut answer, so the
// word elsewhere on the page does not count.
bool Cancelado(const QString& textoResposta) { return textoResposta.toLower().contains(QStringLiteral("cancela")); }

}  // namespace consultacfe
