// The public CF-e query's conversation against a local HTTPS portal made to the page's ids and
// markers: the session cookie carried to the captcha and the post, the hidden fields posted back, the
// answers (normal, cancelled) cut and shown as text, the three portal errors, a refused certificate,
// a 404; the window driven offscreen, nothing written to disk.
#include "invoicing/sat/conversa_cfe.h"
#include "invoicing/sat/ui/frmconsultarcfesat.h"

#include "https_standin.h"
#include "platform/messagebox.h"
#include "test_certs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Used twice, to build the client's page address and as the exact target the portal's handler
// accepts, so both sides change together.
const char* kPaginaPortal = "/COMSAT/Public/ConsultaPublica/ConsultaPublicaCfe.aspx";
// Eleven groups of four digits, so 44 digits and, with the ten hyphens, 54 characters. The tests
// shorten it by characters, not by digits.
const QString kChaveConversa = QStringLiteral("3526-0108-7232-1800-0186-5990-0000-4019-0000-1234-5678");

const qvrtest::TestCerts& certsConversa()
{
    // Built once per process. The process id in the name keeps test programs running at the same
    // time from sharing a certificate directory.
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-cfe-portal-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

std::string pngConversa()
{
    // The picture is drawn from the same fixed size and colour on each call, so the test can call
    // this again and compare the client's captcha byte for byte with what the portal served.
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b.toStdString();
}

// The form carries what the client must sort out: hidden fields with and without an id, a logo
// beside the captcha image, and a second submit button that must stay out of the post. The view
// state value contains '/', '+' and '=', which have a meaning of their own in addresses and forms.
// The notice goes into the paragraph as given; an empty one makes the page as first opened.
std::string formularioConversa(const std::string& aviso)
{
    return "<html><head><title>Consulta</title></head><body>\r\n"
           "<form method=\"post\" action=\"./ConsultaPublicaCfe.aspx\" id=\"form1\">\r\n"
           "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" value=\"VS/1+=\" />\r\n"
           "<input type=\"hidden\" name=\"__EVENTVALIDATION\" value=\"EV1\" />\r\n"
           "<p>" + aviso + "</p>\r\n"
           "<input name=\"ctl00$conteudo$txtChaveAcesso\" type=\"text\" id=\"conteudo_txtChaveAcesso\" />\r\n"
           "<img id=\"conteudo_imgCaptcha\" src=\"~/imagemDinamica.aspx?tmstp=20260101\" />\r\n"
           "<img src=\"/imagens/logo.png\" />\r\n"
           "<input name=\"ctl00$conteudo$txtCaptcha\" type=\"text\" maxlength=\"4\" id=\"conteudo_txtCaptcha\" />\r\n"
           "<input type=\"submit\" name=\"ctl00$conteudo$btnConsultar\" value=\"Consultar\" id=\"conteudo_btnConsultar\" />\r\n"
           "<input type=\"submit\" name=\"ctl00$conteudo$btnLimpar\" value=\"Limpar\" />\r\n"
           "</form></body></html>";
}

// The receipt sits between a heading and a footer, so a wrong cut shows up as extra text. The two
// variants differ only in how the receipt ends: a cancelled one has the cancellation span and a
// bold, empty DIV, a normal one a DIV holding a blank.
std::string respostaConversa(bool cancelado)
{
    std::string s = "<html><body><form id=\"form1\">\r\n<div id=\"cabecalho\">Consulta CF-e</div>\r\n"
                    "  <TABLE cellSpacing=0 cellPadding=0 align=center border=0>\r\n"
                    "<TR><TD>CNPJ: 08.723.218/0001-86</TD></TR>\r\n<TR><TD>Extrato No. 000123</TD></TR>\r\n</TABLE>\r\n";
    if (cancelado)
        s += "<span id=\"conteudo_lblCfeCancelamento\">CF-e CANCELADO em 02/01/2026</span>\r\n"
             "  <DIV style=\"FONT-WEIGHT: bold\"></DIV></DIV><BR>\r\n";
    else
        s += "<DIV>&nbsp; </DIV><BR>\r\n";
    return s + "<div id=\"rodape\">Rodapé do portal</div>\r\n</form></body></html>";
}

// The portal: a session cookie on the page; the captcha and the post only with it.
struct PortalConversa {
    // Held by the handler for the whole request, so the chosen answer, the recorded posts and the
    // captcha count are used by one request at a time.
    std::mutex m;
    // "normal" and "cancelado" choose a receipt; any other text is sent back as the notice on a
    // fresh form, which is how the tests bring about the portal's errors.
    std::string resposta = "normal";
    std::vector<std::string> posts;
    int captchas = 0;
    // Declared last so that it is destroyed first, while the mutex and the fields the handler
    // reaches through the captured pointer still exist.
    std::unique_ptr<qvrtest::HttpsStandin> s;

    PortalConversa()
    {
        qvrtest::StandinOptions o;
        o.certFile = certsConversa().serverCert;
        o.keyFile = certsConversa().serverKey;
        s = std::make_unique<qvrtest::HttpsStandin>(o);
        // The handler is set before start(), so no request can arrive without one. It captures
        // this, so the object has to stay where it was built.
        s->setHandler([this](const qvrtest::StandinRequest& req) {
            std::lock_guard<std::mutex> l(m);
            qvrtest::StandinReply r;
            // Only the page itself is served without the cookie. A captcha request lacking it gets
            // 403, and a post lacking it falls through to the 404 at the end, so a client that
            // loses its session fails visibly.
            const bool sessao = req.header("Cookie").find("ASP.NET_SessionId=S1") != std::string::npos;
            if (req.method == "GET" && req.target == kPaginaPortal) {
                r.headers = {{"Set-Cookie", "ASP.NET_SessionId=S1; path=/; secure; HttpOnly"}, {"Content-Type", "text/html; charset=utf-8"}};
                r.body = formularioConversa("");
            } else if (req.method == "GET" && req.target.find("imagemDinamica.aspx?tmstp=") != std::string::npos) {
                if (!sessao) {
                    r.status = 403;
                    return r;
                }
                // Counted after the session check, so the number means captchas really delivered,
                // not attempts.
                ++captchas;
                r.headers = {{"Content-Type", "image/png"}};
                r.body = pngConversa();
            } else if (req.method == "POST" && req.target == kPaginaPortal && sessao) {
                posts.push_back(req.body);
                if (resposta == "normal" || resposta == "cancelado")
                    r.body = respostaConversa(resposta == "cancelado");
                else
                    r.body = formularioConversa(resposta);
            } else {
                r.status = 404;
            }
            return r;
        });
        s->start();
    }
    // Passing false leaves the authority path empty; the portal is then the same, but its
    // certificate comes from an authority the client was not told about.
    consultacfe::EnderecosPortal enderecos(bool caConfiavel = true) const
    {
        const QString base = QString::fromStdString(s->baseUrl());
        // The captcha address keeps the "~/" of the form's image source, joined to the page's
        // directory. The handler looks only for the part from the image name on, whatever
        // timestamp follows.
        return {base + QString::fromLatin1(kPaginaPortal), QStringLiteral("/COMSAT/Public/ConsultaPublica/~/imagemDinamica.aspx?tmstp="),
                QStringLiteral("https://www.example.com/cfe"), caConfiavel ? QString::fromStdString(certsConversa().caCert) : QString()};
    }
};

}  // namespace

// One conversation goes through the whole sequence, because cookie, hidden fields and captcha must
// survive from one call to the next.
TEST(ConversaPortalCFe, SessaoCamposOcultosRespostasEErros)
{
    PortalConversa portal;
    consultacfe::ConversaPortalCFe c(portal.enderecos());
    consultacfe::PaginaPortal p = c.Abrir();
    ASSERT_TRUE(p.erro.isEmpty()) << qPrintable(p.erro);
    EXPECT_FALSE(p.resposta);
    EXPECT_EQ(p.captcha.toStdString(), pngConversa());
    EXPECT_EQ(portal.captchas, 1) << "the logo is not the captcha";

    // Refusals before anything is sent.
    EXPECT_EQ(c.Consultar(kChaveConversa.left(kChaveConversa.size() - 1), QStringLiteral("AB12")).erro,
              QStringLiteral("A chave deve conter 44 (quarenta e quatro) caracteres!"));
    EXPECT_EQ(c.Consultar(kChaveConversa, QStringLiteral("AB1")).erro, QStringLiteral("Captcha deve conter 4 (quatro) caracteres!"));
    EXPECT_TRUE(portal.posts.empty());

    // The first field is what the page shows, the second what the client must report. The wordings
    // differ, so a client that merely echoed the page would fail.
    struct Caso {
        const char* portal;
        const char* mensagem;
    } erros[] = {{"O texto digitado não confere com o texto exibido na imagem.", "Captcha digitado ncorretamente!"},
                 {"Chave de acesso inválida.", "Chave de acesso inválida!"},
                 {"Cupom temporariamente indisponível.", "Cupom temporariamente ndisponível, consulte mais tarde."}};
    for (const Caso& k : erros) {
        SCOPED_TRACE(k.portal);
        portal.resposta = k.portal;
        // There is no new Abrir() between the three attempts: the page returned with an error has
        // to supply the hidden fields and the captcha for the next one.
        p = c.Consultar(kChaveConversa, QStringLiteral("AB12"));
        EXPECT_TRUE(p.erro.isEmpty()) << qPrintable(p.erro);
        EXPECT_EQ(p.errosPortal, QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_FALSE(p.captcha.isEmpty()) << "a new captcha comes with the page";
        EXPECT_FALSE(c.Respondida());
    }
    // The form as the page posts it: hidden fields, the key with its hyphens, the captcha, the button.
    QList<std::pair<QString, QString>> enviado;
    // Pairs are split before decoding, so an encoded '&' or '=' inside a value is not taken for a
    // separator. For example, "__VIEWSTATE=VS%2F1%2B%3D" gives the name __VIEWSTATE and the value
    // "VS/1+=".
    for (const QByteArray& par : QByteArray::fromStdString(portal.posts.back()).split('&'))
        enviado.append({QUrl::fromPercentEncoding(par.left(par.indexOf('='))), QUrl::fromPercentEncoding(par.mid(par.indexOf('=') + 1))});
    // Lists compare in order and in length, so a missing, repeated or moved field fails, and so
    // does sending the Limpar button as well.
    const QList<std::pair<QString, QString>> esperado{{QStringLiteral("__VIEWSTATE"), QStringLiteral("VS/1+=")},
                                                      {QStringLiteral("__EVENTVALIDATION"), QStringLiteral("EV1")},
                                                      {QStringLiteral("ctl00$conteudo$txtChaveAcesso"), kChaveConversa},
                                                      {QStringLiteral("ctl00$conteudo$txtCaptcha"), QStringLiteral("AB12")},
                                                      {QStringLiteral("ctl00$conteudo$btnConsultar"), QStringLiteral("Consultar")}};
    EXPECT_EQ(enviado, esperado);

    for (bool cancelado : {false, true}) {
        SCOPED_TRACE(cancelado);
        portal.resposta = cancelado ? "cancelado" : "normal";
        // The page is opened again on each pass, since a receipt has neither hidden fields nor a
        // captcha to continue from.
        c.Abrir();
        p = c.Consultar(kChaveConversa, QStringLiteral("XY34"));
        ASSERT_TRUE(p.resposta);
        EXPECT_TRUE(c.Respondida());
        EXPECT_EQ(p.cancelado, cancelado);
        // Starting with the first table row proves the heading was cut off; each row has become
        // one line without its tags.
        EXPECT_TRUE(p.respostaTexto.startsWith(QStringLiteral("CNPJ: 08.723.218/0001-86\nExtrato No. 000123")));
        EXPECT_FALSE(p.respostaTexto.contains(QStringLiteral("Rodapé")));
        // The closing marker itself belongs to the cut, and nothing after it does.
        EXPECT_TRUE(p.respostaHtml.endsWith(cancelado ? QStringLiteral("<DIV style=\"FONT-WEIGHT: bold\"></DIV></DIV><BR>")
                                                      : QStringLiteral("<DIV>&nbsp; </DIV><BR>")));
    }

    // A certificate the client does not trust, and a page that is not there.
    consultacfe::ConversaPortalCFe recusada(portal.enderecos(false));
    EXPECT_FALSE(recusada.Abrir().erro.isEmpty());
    consultacfe::EnderecosPortal semPagina = portal.enderecos();
    // One more letter makes the target differ from the only page served, so the portal answers
    // 404, and the error must carry that status.
    semPagina.pagina += QStringLiteral("x");
    EXPECT_TRUE(consultacfe::ConversaPortalCFe(semPagina).Abrir().erro.contains(QStringLiteral("404")));
}

TEST(ConversaPortalCFe, JanelaDaConsultaSemArquivos)
{
    PortalConversa portal;
    // Put in place before the window exists, so its message boxes are recorded and answered by
    // script instead of waiting for a user.
    platform::ScriptedMessageBox caixas;
    const QStringList antes = QDir::current().entryList(QDir::Files);
    auto* f = new TFrmConsutarCfeSAT(portal.enderecos());
    // Nothing has been clicked yet: constructing the window already opened the page and fetched
    // the captcha.
    EXPECT_EQ(f->lblProcessando->text(), QStringLiteral("Captcha Carregado!"));
    EXPECT_FALSE(f->imgCaptcha->pixmap().isNull());
    EXPECT_TRUE(f->btnIniciarConsulta->isHidden());
    std::vector<consultacfe::PaginaPortal> respostas;
    // Replaces the display of the answer with a recorder, so the click returns with the result and
    // the answer window can be tested separately below.
    f->mostrarResposta = [&](const consultacfe::PaginaPortal& p) { respostas.push_back(p); };

    // Fifty characters are ten groups with their hyphens, so 40 digits.
    f->edtCFe->setText(kChaveConversa.left(50));
    f->edtCaptcha->setText(QStringLiteral("AB12"));
    f->btnConsultar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("A chave deve conter 44 (quarenta e quatro) caracteres!"));
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Consultar CF-e"));
    EXPECT_TRUE(portal.posts.empty());

    portal.resposta = "cancelado";
    f->edtCFe->setText(kChaveConversa);
    f->edtCaptcha->setText(QStringLiteral("AB12"));
    f->btnConsultar->click();
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_EQ(f->lblProcessando->text(), QStringLiteral("Consulta Finalizada!"));
    TfrmRespostaCFe janela(respostas[0], QStringLiteral("https://www.example.com/cfe"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Resposta - CF-e"));
    EXPECT_FALSE(janela.lblSite->isHidden());
    EXPECT_TRUE(janela.texto->toPlainText().startsWith(QStringLiteral("CNPJ: 08.723.218/0001-86")));

    // A second query reloads the page first, clearing the key when asked, and sends nothing.
    const size_t posts = portal.posts.size();
    const int captchas = portal.captchas;
    // Both replies are queued before the click, because the questions come up while the click is
    // still being handled.
    caixas.answer(true);
    caixas.answer(true);
    f->btnConsultar->click();
    EXPECT_EQ(portal.posts.size(), posts);
    EXPECT_EQ(portal.captchas, captchas + 1);
    // Hyphens and blanks are ignored, so an edit mask that keeps its separators still counts as
    // empty.
    EXPECT_EQ(f->edtCFe->text().remove(QLatin1Char('-')).trimmed(), QString());
    EXPECT_TRUE(f->edtCaptcha->text().isEmpty());
    EXPECT_EQ(respostas.size(), 1u);
    EXPECT_EQ(QDir::current().entryList(QDir::Files), antes) << "no page or captcha saved";
    delete f;
}

// A station whose page address was never set: the window opens telling which setting to fill, as
// the captcha's reload tells again, instead of an empty address refused as no https one.
TEST(ConversaPortalCFe, JanelaSemOEnderecoDaPaginaDizQualConfigurar)
{
    platform::ScriptedMessageBox caixas;
    const QString esperado = QStringLiteral("O endereço da página de consulta do CF-e não está configurado (SAT/ConsultaCFePagina).");
    auto* f = new TFrmConsutarCfeSAT(consultacfe::EnderecosPortal{});
    // A fatal check, so last() is not read when no box was shown. The count of one also shows that
    // the constructor gives the message a single time.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, esperado);
    EXPECT_EQ(f->lblProcessando->text(), QStringLiteral("Status: ") + esperado);
    f->btnRecarregar->click();
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, esperado);
    delete f;
}
