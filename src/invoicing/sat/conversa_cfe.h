#pragma once
// The conversation with the state's public CF-e query page, without a browser: the page fetched
// over verified HTTPS with a cookie jar of its own, its form read with libxml2's HTML parser (the
// hidden fields, the names behind the key, captcha and submit ids, the action), the captcha image
// fetched by the same client, and the filled form posted back. Nothing is written to disk: the
// captcha and the answer stay in memory and the answer is shown as text.

#include "invoicing/sat/consulta_cfe.h"
#include "platform/download.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace consultacfe {

// The three addresses are settings ("SAT/ConsultaCFePagina", "SAT/ConsultaCFeCaptcha",
// "SAT/ConsultaCFeSite"); the CA bundle is "SAT/ConsultaCFeArquivoCA".
struct EnderecosPortal {
    QString pagina;          // the query page
    QString prefixoCaptcha;  // what the captcha image's address contains
    QString site;            // opened from the answer window
    QString arquivoCA;
    static EnderecosPortal DasConfiguracoes();
};

// A page of the portal as read.
struct PaginaPortal {
    QString erro;            // the transport's failure; empty when the page came
    QString texto;           // its visible text
    QStringList errosPortal; // the portal's error texts found, as the messages to show
    bool resposta = false;   // the page answers a query
    QString respostaHtml;    // the answer cut at its markers
    QString respostaTexto;   // the same as text
    bool cancelado = false;
    QByteArray captcha;      // the captcha image's bytes, when the page shows one
};

// The form of a page: its action and every field it posts, in order.
struct FormularioPortal {
    QString acao;
    QList<std::pair<QString, QString>> campos;
    QString nomeChave, nomeCaptcha, nomeBotao, valorBotao;
    QStringList imagens;  // the addresses of the page's images, resolved
};
FormularioPortal LerFormulario(const QByteArray& html, const QString& enderecoPagina);

class ConversaPortalCFe {
public:
    explicit ConversaPortalCFe(EnderecosPortal enderecos);

    // "Conectar ao portal" and "Recarregar Captcha": the page and its captcha.
    PaginaPortal Abrir();
    // "Consultar": the form posted with the key as typed (with its hyphens) and the captcha. Refuses
    // what ConferirConsulta refuses, sending nothing.
    PaginaPortal Consultar(const QString& chaveDigitada, const QString& captcha);
    // An answer was shown: the next query must reload the page first.
    bool Respondida() const { return respondida_; }
    void Esquecer() { respondida_ = false; }

    platform::ClienteDownload& Cliente() { return cliente_; }

private:
    PaginaPortal ler(const QByteArray& html, const QString& endereco);

    EnderecosPortal enderecos_;
    platform::ClienteDownload cliente_;
    FormularioPortal formulario_;
    bool respondida_ = false;
};

}  // namespace consultacfe
