/*
 * Builds a MIME message in memory and sends it by SMTP through libcurl. EnviarEmailSmtp has
 * MontarMensagem produce the whole text first, so an unreadable attachment is reported before any
 * connection is opened. During the transfer libcurl pulls the text through ler and reports the
 * dialogue to acompanhar. Those two callbacks share the Leitura state, from which the result tells
 * refused recipients and a lost final reply apart from other failures.
 */
#include "platform/smtp/smtp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Printable ASCII passes unchanged; one character outside that range, a line break included, puts
// the whole text into Base64. "Olá" becomes "=?UTF-8?B?T2zDoQ==?=". A line break in a subject
// therefore cannot start a new header.
QByteArray palavraCodificada(const QString& texto)
{
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) ascii = false;
    if (ascii) return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// 100 bytes make 136 Base64 characters, written as lines of 76 and 60. Each line ends in CRLF, so
// the boundary that follows starts on a line of its own.
QByteArray base64Linhas(const QByteArray& dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray s;
    for (qsizetype i = 0; i < b.size(); i += 76) s += b.mid(i, 76) + "\r\n";
    return s;
}

QByteArray nomeArquivo(const QString& caminho)
{
    QString n = QFileInfo(caminho).fileName();
    // The name is placed between quotes in the part's headers, where a quote of its own would end
    // it early.
    n.replace(u'"', u'_');
    return palavraCodificada(n);
}

// An address as it may stand in a header or the envelope: no line breaks or other control
// characters, so that no address can add a header of its own.
QByteArray endereco(const QString& texto)
{
    // Angle brackets are dropped too, because the callers add their own pair around the result.
    QString e;
    for (QChar c : texto.trimmed())
        if (c.unicode() >= 0x20 && c != u'<' && c != u'>') e += c;
    return e.toUtf8();
}

// Joining and splitting again lets one entry hold several addresses: "a;b" and "c" give "<a>, <b>,
// <c>". Without addresses the result is empty, and MontarMensagem leaves the header out.
QByteArray listaCabecalho(const QStringList& enderecos)
{
    QByteArrayList l;
    for (const QString& e : SepararDestinatarios(enderecos.join(u','))) l << '<' + endereco(e) + '>';
    return l.join(", ");
}

// Base64 has no hyphen, so the content can never be mistaken for a boundary line.
QByteArray parteTexto(const QByteArray& tipo, const QString& conteudo)
{
    return "Content-Type: " + tipo + "; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           base64Linhas(conteudo.toUtf8());
}

QByteArray parteAnexo(const QByteArray& tipo, const QByteArray& nome, const QByteArray& dados)
{
    return "Content-Type: " + tipo + "; name=\"" + nome + "\"\r\nContent-Transfer-Encoding: base64\r\n" +
           "Content-Disposition: attachment; filename=\"" + nome + "\"\r\n\r\n" + base64Linhas(dados);
}

// Spaces, quotes and semicolons are among the characters dropped. A type left without a slash,
// such as "pdf" or an empty one, becomes application/octet-stream.
QByteArray tipoMime(const QString& tipo)
{
    QByteArray t;
    for (QChar c : tipo.trimmed())
        if (c.isLetterOrNumber() || QStringLiteral("/+-.").contains(c)) t += static_cast<char>(c.unicode());
    return t.contains('/') ? t : QByteArray("application/octet-stream");
}

// Read position over a message owned by the caller, which must stay alive and unchanged during the
// transfer.
struct Leitura {
    const QByteArray* dados;
    qsizetype pos = 0;
    bool fim = false;  // the whole message was handed over (the end of data follows)
};

// Hands libcurl the next piece. With 1000 bytes and room for 600, the calls return 600, 400 and 0;
// the 0 tells libcurl that the data ended and is what sets fim.
size_t ler(char* buffer, size_t tamanho, size_t n, void* usuario)
{
    auto* l = static_cast<Leitura*>(usuario);
    const size_t resta = static_cast<size_t>(l->dados->size() - l->pos);
    const size_t k = std::min(resta, tamanho * n);
    std::memcpy(buffer, l->dados->constData() + l->pos, k);
    l->pos += static_cast<qsizetype>(k);
    if (k == 0) l->fim = true;
    return k;
}

// The global initialisation must happen once, before the first handle, even when several threads
// send at the same time.
void iniciaCurl()
{
    static std::once_flag f;
    std::call_once(f, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Follows the dialogue to learn which RCPT the server refused: libcurl lets the transaction go on
// past them but does not say which ones they were.
struct Dialogo {
    QByteArray ultimoRcpt;
    QStringList recusados;
    // The same object that ler advances, so acompanhar can tell whether a reply came after the end
    // of the body.
    const Leitura* leitura = nullptr;
    bool respostaAoCorpo = false;  // the server answered after the whole message went
};

int acompanhar(CURL*, curl_infotype tipo, char* dados, size_t n, void* p)
{
    auto* d = static_cast<Dialogo*>(p);
    const QByteArray linha(dados, qsizetype(n));
    // A server line that arrives once ler has returned 0 is taken as the answer to the message.
    if (tipo == CURLINFO_HEADER_IN && d->leitura && d->leitura->fim) d->respostaAoCorpo = true;
    if (tipo == CURLINFO_HEADER_OUT) {
        // Any other command clears the address, so a refusal of that command is not charged to the
        // last recipient. "RCPT TO:" has 8 characters, and what follows is the address in its
        // brackets.
        d->ultimoRcpt = linha.startsWith("RCPT TO:") ? linha.mid(8).trimmed() : QByteArray();
    } else if (tipo == CURLINFO_HEADER_IN && !d->ultimoRcpt.isEmpty() && linha.size() >= 3) {
        if (linha[0] == '4' || linha[0] == '5') {
            QByteArray e = d->ultimoRcpt;
            if (e.startsWith('<') && e.endsWith('>')) e = e.mid(1, e.size() - 2);
            d->recusados << QString::fromUtf8(e);
        }
        // A hyphen after the three-digit code announces more lines of the same reply; the address
        // is kept until the last one.
        if (linha.size() < 4 || linha[3] != '-') d->ultimoRcpt.clear();
    }
    return 0;
}

// Sorts the failures into the two stages reported to the caller. A refused login or certificate
// counts as connection; codes not listed count as sending. A timeout counts as connection at
// whatever point it strikes.
bool erroDeConexao(CURLcode c)
{
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_AUTH_ERROR:
        return true;
    default:
        return false;
    }
}

}  // namespace

// "a; b,,c" gives a, b and c. Repeated addresses are kept.
QStringList SepararDestinatarios(const QString& texto)
{
    QStringList r;
    for (const QString& p : texto.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) r << p.trimmed();
    return r;
}

// Goes by the last extension alone, in any letter case; the content is not looked at.
QString TipoMimeDoArquivo(const QString& nome)
{
    const QString e = QFileInfo(nome).suffix().toLower();
    if (e == u"xml") return QStringLiteral("application/xml");
    if (e == u"pdf") return QStringLiteral("application/pdf");
    if (e == u"zip") return QStringLiteral("application/zip");
    if (e == u"html" || e == u"htm") return QStringLiteral("text/html");
    if (e == u"txt") return QStringLiteral("text/plain");
    if (e == u"png") return QStringLiteral("image/png");
    if (e == u"jpg" || e == u"jpeg") return QStringLiteral("image/jpeg");
    return QStringLiteral("application/octet-stream");
}

// *saida is assigned only on success, so a failure leaves it as it was. erro may be null; saida
// may not.
bool MontarMensagem(const MensagemSmtp& m, QByteArray* saida, QString* erro)
{
    const QByteArray fronteira = "qvr-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray s;
    const QByteArray nome = m.nomeRemetente.trimmed().isEmpty() ? QByteArray() : palavraCodificada(m.nomeRemetente) + ' ';
    s += "From: " + nome + '<' + endereco(m.remetente) + ">\r\n";
    if (const QByteArray l = listaCabecalho(m.para); !l.isEmpty()) s += "To: " + l + "\r\n";
    if (const QByteArray l = listaCabecalho(m.copias); !l.isEmpty()) s += "Cc: " + l + "\r\n";
    if (const QByteArray l = listaCabecalho(m.responderPara); !l.isEmpty()) s += "Reply-To: " + l + "\r\n";
    s += "Subject: " + palavraCodificada(m.assunto) + "\r\n";
    // The C locale gives the English day and month names that mail dates require, and the UTC time
    // matches the fixed "+0000".
    s += "Date: " + QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() +
         " +0000\r\n";
    s += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + "@qvr>\r\n";
    s += "MIME-Version: 1.0\r\n";
    s += "Content-Type: multipart/mixed; charset=\"UTF-8\"; boundary=\"" + fronteira + "\"\r\n\r\n";
    s += "--" + fronteira + "\r\n";
    // With both texts empty the message still gets one part, an empty HTML one.
    if (m.texto.isEmpty()) {
        s += parteTexto("text/html", m.html);
    } else if (m.html.isEmpty()) {
        s += parteTexto("text/plain", m.texto);
    } else {
        const QByteArray alternativa = fronteira + "-alt";
        s += "Content-Type: multipart/alternative; boundary=\"" + alternativa + "\"\r\n\r\n";
        // Plain text goes first because the parts of multipart/alternative stand in rising order
        // of preference: readers that can show HTML choose the last.
        s += "--" + alternativa + "\r\n" + parteTexto("text/plain", m.texto);
        s += "--" + alternativa + "\r\n" + parteTexto("text/html", m.html);
        s += "--" + alternativa + "--\r\n";
    }
    for (const AnexoSmtp& a : m.anexosMemoria) {
        // Any folder in the given name is cut off; a blank name becomes "anexo".
        QString n = a.nome.trimmed().isEmpty() ? QStringLiteral("anexo") : QFileInfo(a.nome).fileName();
        n.replace(u'"', u'_');
        s += "--" + fronteira + "\r\n" + parteAnexo(tipoMime(a.tipo), palavraCodificada(n), a.dados);
    }
    for (const QString& a : m.anexos) {
        // Blank entries are skipped, while a path that cannot be opened fails the whole message.
        if (a.trimmed().isEmpty()) continue;
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) {
            if (erro) *erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(a, f.errorString());
            return false;
        }
        s += "--" + fronteira + "\r\n" + parteAnexo(tipoMime(TipoMimeDoArquivo(a)), nomeArquivo(a), f.readAll());
    }
    s += "--" + fronteira + "--\r\n";
    *saida = s;
    return true;
}

ResultadoSmtp EnviarEmailSmtp(const ContaSmtp& conta, const MensagemSmtp& mensagem)
{
    ResultadoSmtp r;
    QByteArray corpo;
    QString erro;
    if (!MontarMensagem(mensagem, &corpo, &erro)) {
        r.etapa = EtapaSmtp::Anexos;
        r.erro = erro;
        return r;
    }
    // The envelope takes these three lists, but the headers show only para and copias: addresses
    // in destinatarios receive the message without being named in it.
    const QStringList destinatarios =
        SepararDestinatarios((mensagem.para + mensagem.copias + mensagem.destinatarios).join(u','));
    if (destinatarios.isEmpty()) {
        r.etapa = EtapaSmtp::Envio;
        r.erro = QStringLiteral("Nenhum destinatário informado.");
        return r;
    }
    iniciaCurl();
    CURL* c = curl_easy_init();
    if (!c) {
        r.etapa = EtapaSmtp::Conexao;
        r.erro = QStringLiteral("Não foi possível iniciar o cliente de email.");
        return r;
    }
    const QByteArray url = (conta.tlsImplicito ? "smtps://" : "smtp://") + conta.servidor.trimmed().toUtf8() + ':' +
                           QByteArray::number(conta.porta);
    const QByteArray usuario = conta.usuario.trimmed().toUtf8();
    QByteArray senha = conta.senha.trimmed().toUtf8();
    const QByteArray de = '<' + endereco(mensagem.remetente) + '>';
    const QByteArray ca = conta.arquivoCA.toLocal8Bit();
    curl_slist* rcpt = nullptr;
    // libcurl does not copy this list, so it is freed only after the transfer.
    for (const QString& d : destinatarios) rcpt = curl_slist_append(rcpt, ('<' + endereco(d) + '>').constData());
    char erroCurl[CURL_ERROR_SIZE] = {0};
    // The message, this state, the error buffer and the dialogue are locals that libcurl reaches
    // by pointer; they must outlive the handle.
    Leitura leitura{&corpo};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, conta.tlsImplicito ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ler);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Limits the connection phase alone; the 300 seconds below limit the whole transfer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(conta.tempoConexaoMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erroCurl);
    Dialogo dialogo;
    dialogo.leitura = &leitura;
    // a refused recipient no longer ends the transaction (the option's older releases spell it with "LLL")
#if LIBCURL_VERSION_NUM >= 0x080200
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLOWFAILS, 1L);
#else
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
#endif
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, acompanhar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogo);
    // Without verbose mode libcurl never calls the debug function, and recusados would stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const CURLcode res = curl_easy_perform(c);
    senha.fill('\0');
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);
    // Filled on success as well: ok can be true while some recipients were refused, so callers
    // need to look at both.
    r.recusados = dialogo.recusados;
    if (res == CURLE_OK) {
        r.ok = true;
        return r;
    }
    r.etapa = erroDeConexao(res) ? EtapaSmtp::Conexao : EtapaSmtp::Envio;
    // The buffer holds the detailed text when libcurl wrote one; otherwise the general text of the
    // code is used.
    r.erro = QString::fromUtf8(erroCurl[0] ? erroCurl : curl_easy_strerror(res));
    // The whole message went out and no answer came back, so the server may have accepted it;
    // sending again could deliver it twice.
    r.respostaPerdida = leitura.fim && !dialogo.respostaAoCorpo;
    return r;
}

}  // namespace platform
