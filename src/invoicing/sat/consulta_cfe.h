#pragma once
// The rules of the public CF-e query: the checks of the key and the captcha before anything is
// sent, the portal's three error texts found in a page, and the answer cut out of the portal's
// HTML at its markers and shown as plain text (libxml2's HTML parser; no page is ever opened as a
// local document). The portal's element ids and markers are the outside party's.

#include <QString>
#include <QStringList>

#include <optional>

namespace consultacfe {

// Element ids of the query page.
inline const QString kIdChave = QStringLiteral("conteudo_txtChaveAcesso");
inline const QString kIdCaptcha = QStringLiteral("conteudo_txtCaptcha");
inline const QString kIdConsultar = QStringLiteral("conteudo_btnConsultar");
inline const QString kIdCancelamento = QStringLiteral("conteudo_lblCfeCancelamento");

struct RecusaConsulta {
    QString mensagem;
    QString campo;       // "chave" or "captcha": the field that takes the focus
    bool limpar = false; // the field is cleared
};

// The key without hyphens, trimmed.
QString ChaveCFe(const QString& digitada);
// The first refusal of a query (the key's 44 characters, then the captcha's 4), or nothing.
std::optional<RecusaConsulta> ConferirConsulta(const QString& chaveDigitada, const QString& captcha);

// The portal's error texts in a page's visible text, as the messages to show, in order.
QStringList ErrosPortal(const QString& textoPagina);
// True when the page is an answer (it names the issuer's CNPJ).
bool EhResposta(const QString& textoPagina);

// The answer's lines: from the centred answer table (written left-aligned) to the marker after the
// cancellation text, or to the blank division after a normal coupon. Empty when the start is missing.
QString CortarResposta(const QString& html);
// The visible text of an HTML fragment.
QString TextoHtml(const QString& html);
// The answer names a cancelled coupon.
bool Cancelado(const QString& textoResposta);

}  // namespace consultacfe
