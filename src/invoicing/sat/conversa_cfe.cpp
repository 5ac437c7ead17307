/*
 * Talks to the portal in two steps: Abrir fetches the page, and Consultar posts its form back
 * filled in. Both hand the HTML to ler, which either cuts out an answer or stores the page's form
 * and fetches its captcha. The stored form and the client's cookies carry the conversation from
 * one call to the next, so Consultar needs a page read before it. An answer sets a flag that
 * Consultar does not test: the caller reads it through Respondida and reloads.
 */
#include "invoicing/sat/conversa_cfe.h"

#include "platform/settings.h"

#include <QUrl>

#include <libxml/HTMLparser.h>

#include <functional>

namespace consultacfe {

namespace {

// libxml2 returns a copy that the caller must release with xmlFree. A missing attribute and an
// empty one both come out empty; temAtributoPortal tells them apart.
QString atributoPortal(xmlNode* n, const char* nome)
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nome));
    if (!v) return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

// Attributes such as `checked` and `selected` may stand without a value, so their presence has to
// be asked for.
bool temAtributoPortal(xmlNode* n, const char* nome) { return xmlHasProp(n, reinterpret_cast<const xmlChar*>(nome)) != nullptr; }

QString nomeElementoPortal(xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)).toLower(); }

QString textoElementoPortal(xmlNode* n)
{
    xmlChar* c = xmlNodeGetContent(n);
    if (!c) return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return r;
}

// Visits `n`, its following siblings and everything below them, parents first. To search inside
// one element, pass its children: passing the element would go on into its siblings. The walk
// cannot be stopped, so a callback that wants the first match keeps its own flag.
void percorrerPortal(xmlNode* n, const std::function<void(xmlNode*)>& f)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        f(n);
        percorrerPortal(n->children, f);
    }
}

// Relative addresses are taken from the page's folder: "c.png" on a page at /a/b.aspx gives
// /a/c.png. An empty one gives the page itself, so a form without an action posts back to its
// page.
QString resolverPortal(const QString& base, const QString& relativo)
{
    return QUrl(base).resolved(QUrl(relativo.trimmed())).toString();
}

}  // namespace

EnderecosPortal EnderecosPortal::DasConfiguracoes()
{
    auto valor = [](const char* chave) {
        return platform::Settings::value(QStringLiteral("SAT"), QString::fromLatin1(chave)).toString().trimmed();
    };
    // The values follow the order of the struct's members. Being trimmed, a setting of spaces
    // counts as unset in Abrir.
    return {valor("ConsultaCFePagina"), valor("ConsultaCFeCaptcha"), valor("ConsultaCFeSite"), valor("ConsultaCFeArquivoCA")};
}

FormularioPortal LerFormulario(const QByteArray& html, const QString& enderecoPagina)
{
    // No encoding is passed to the parser, since these are the raw bytes as received and the page
    // may declare its own. HTML that cannot be parsed gives an empty form, which Consultar then
    // refuses for lack of field names.
    FormularioPortal f;
    htmlDocPtr doc = htmlReadMemory(html.constData(), static_cast<int>(html.size()), nullptr, nullptr,
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
    if (!doc) return f;
    xmlNode* raiz = xmlDocGetRootElement(doc);
    // The form that holds the key's field (else the first form of the page).
    xmlNode* form = nullptr;
    // Kept as the fallback for a page where no form holds the key's id.
    xmlNode* primeiro = nullptr;
    percorrerPortal(raiz, [&](xmlNode* n) {
        if (nomeElementoPortal(n) != QLatin1String("form")) return;
        if (!primeiro) primeiro = n;
        if (form) return;
        percorrerPortal(n->children, [&](xmlNode* m) {
            if (atributoPortal(m, "id") == kIdChave) form = n;
        });
    });
    if (!form) form = primeiro;
    // Images are gathered from the whole page, so a captcha placed outside the form is found too.
    percorrerPortal(raiz, [&](xmlNode* n) {
        if (nomeElementoPortal(n) == QLatin1String("img") && temAtributoPortal(n, "src"))
            f.imagens << resolverPortal(enderecoPagina, atributoPortal(n, "src"));
    });
    if (form) {
        f.acao = resolverPortal(enderecoPagina, atributoPortal(form, "action"));
        percorrerPortal(form->children, [&](xmlNode* n) {
            const QString elemento = nomeElementoPortal(n);
            const QString nome = atributoPortal(n, "name");
            const QString id = atributoPortal(n, "id");
            if (elemento == QLatin1String("input")) {
                const QString tipo = atributoPortal(n, "type").toLower();
                // The ids are fixed, while the names to post are read from each page. These three
                // inputs stay out of `campos` because Consultar adds them itself, with their
                // values.
                if (id == kIdChave) {
                    f.nomeChave = nome;
                } else if (id == kIdCaptcha) {
                    f.nomeCaptcha = nome;
                } else if (id == kIdConsultar) {
                    f.nomeBotao = nome;
                    f.valorBotao = atributoPortal(n, "value");
                } else if (!nome.isEmpty() && tipo != QLatin1String("submit") && tipo != QLatin1String("button") &&
                           tipo != QLatin1String("image") && tipo != QLatin1String("reset") && tipo != QLatin1String("file") &&
                           ((tipo != QLatin1String("checkbox") && tipo != QLatin1String("radio")) || temAtributoPortal(n, "checked"))) {
                    // Reached by the named inputs a browser would send, hidden ones included; a
                    // checkbox or radio gets here when it is checked.
                    f.campos.append({nome, atributoPortal(n, "value")});
                }
            } else if (elemento == QLatin1String("textarea") && !nome.isEmpty()) {
                f.campos.append({nome, textoElementoPortal(n)});
            } else if (elemento == QLatin1String("select") && !nome.isEmpty()) {
                QString valor;
                bool escolhido = false;
                percorrerPortal(n->children, [&](xmlNode* o) {
                    if (nomeElementoPortal(o) != QLatin1String("option") || escolhido) return;
                    const QString v = temAtributoPortal(o, "value") ? atributoPortal(o, "value") : textoElementoPortal(o);
                    // The first option stands until a selected one is found, as in a browser: with
                    // 1, 2 (selected) and 3, the value is 1, then 2, and 3 is ignored. The test is
                    // isNull so that a first option with an empty value keeps its place.
                    if (valor.isNull()) valor = v;
                    if (temAtributoPortal(o, "selected")) {
                        valor = v;
                        escolhido = true;
                    }
                });
                f.campos.append({nome, valor});
            }
        });
    }
    // The node pointers end with the document; `f` holds copies of the text.
    xmlFreeDoc(doc);
    return f;
}

// The client's options read enderecos_.arquivoCA, so enderecos_ must stay declared before cliente_
// in the class: members are initialised in declaration order.
ConversaPortalCFe::ConversaPortalCFe(EnderecosPortal enderecos)
    : enderecos_(std::move(enderecos)), cliente_([this] {
          platform::OpcoesDownload o;
          o.arquivoCA = enderecos_.arquivoCA;
          o.userAgent = QStringLiteral("QVR-ConsultaCFe/1.0");
          o.segundosTotal = 60;
          return o;
      }())
{
    // The page, the captcha image and the post have to share one cookie jar, or the portal could
    // not link them to one session.
    cliente_.manterCookies(true);
}

PaginaPortal ConversaPortalCFe::Abrir()
{
    // Cleared before the fetch, so it stays false even if the fetch fails.
    respondida_ = false;
    // a station without the page's address is told which setting to fill, not that an empty
    // address is no https one
    if (enderecos_.pagina.isEmpty()) {
        PaginaPortal p;
        p.erro = QStringLiteral("O endereço da página de consulta do CF-e não está configurado (SAT/ConsultaCFePagina).");
        return p;
    }
    QByteArray html;
    const platform::RespostaDownload r = cliente_.get(enderecos_.pagina, &html);
    if (!r.ok) {
        PaginaPortal p;
        p.erro = r.erro;
        return p;
    }
    return ler(html, enderecos_.pagina);
}

PaginaPortal ConversaPortalCFe::Consultar(const QString& chaveDigitada, const QString& captcha)
{
    PaginaPortal p;
    if (const std::optional<RecusaConsulta> recusa = ConferirConsulta(chaveDigitada, captcha)) {
        p.erro = recusa->mensagem;
        return p;
    }
    // Both names come from a page that was read; without them the key and captcha could not be
    // posted.
    if (formulario_.nomeChave.isEmpty() || formulario_.nomeCaptcha.isEmpty()) {
        p.erro = QStringLiteral("A página de consulta do portal não foi carregada.");
        return p;
    }
    // A copy, so that a second query on the same form does not post the key and captcha twice.
    QList<std::pair<QString, QString>> campos = formulario_.campos;
    campos.append({formulario_.nomeChave, chaveDigitada});
    campos.append({formulario_.nomeCaptcha, captcha.trimmed()});
    // A browser sends the pressed button's name and value with the form, and so does this.
    if (!formulario_.nomeBotao.isEmpty()) campos.append({formulario_.nomeBotao, formulario_.valorBotao});
    const QString acao = formulario_.acao.isEmpty() ? enderecos_.pagina : formulario_.acao;
    QByteArray html;
    const platform::RespostaDownload r = cliente_.post(acao, campos, &html);
    if (!r.ok) {
        p.erro = r.erro;
        return p;
    }
    // The page came from the form's action, so its relative addresses are resolved against that
    // and not against the first page.
    return ler(html, acao);
}

PaginaPortal ConversaPortalCFe::ler(const QByteArray& html, const QString& endereco)
{
    PaginaPortal p;
    // The text rules work on the page decoded as UTF-8; LerFormulario gets the undecoded bytes.
    const QString texto = QString::fromUtf8(html);
    p.texto = TextoHtml(texto);
    p.errosPortal = ErrosPortal(p.texto);
    // An answer ends here and leaves the stored form as it was.
    if (EhResposta(p.texto)) {
        p.resposta = true;
        p.respostaHtml = CortarResposta(texto);
        p.respostaTexto = TextoHtml(p.respostaHtml);
        // Either sign is enough: the cancellation element anywhere in the page, or the word inside
        // the cut answer.
        p.cancelado = texto.contains(kIdCancelamento) || Cancelado(p.respostaTexto);
        respondida_ = true;
        return p;
    }
    // Runs for a page that refuses a query too, so after a wrong captcha the next Consultar uses
    // the hidden fields and the image of the page just returned.
    formulario_ = LerFormulario(html, endereco);
    for (const QString& img : std::as_const(formulario_.imagens)) {
        // With no prefix set no image is fetched; `contains` would otherwise accept all of them.
        if (enderecos_.prefixoCaptcha.isEmpty() || !img.contains(enderecos_.prefixoCaptcha)) continue;
        QByteArray imagem;
        const platform::RespostaDownload r = cliente_.get(img, &imagem);
        if (!r.ok) {
            // The page's text, its error messages and the stored form are already in place when
            // the captcha fails to load.
            p.erro = r.erro;
            return p;
        }
        // If several images match the prefix, the last one stays.
        p.captcha = imagem;
    }
    return p;
}

}  // namespace consultacfe
