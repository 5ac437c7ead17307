#include "exchange/sms/sms.h"

#include "platform/exception.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <algorithm>

namespace exchange {

namespace {
class ESMS : public Exception {
public:
    using Exception::Exception;
};

size_t receber(char* p, size_t t, size_t n, void* u)
{
    static_cast<QByteArray*>(u)->append(p, static_cast<qsizetype>(t * n));
    return t * n;
}
}  // namespace

ContaSMS LerContaSMS(QSqlDatabase db, int estacao)
{
    ContaSMS c;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select email, senha, codpessoa from parametros_sms where estacao = :pEst"),
                     {{QStringLiteral(":pEst"), estacao}});
    if (!q.next()) throw ESMS(QStringLiteral("A conta do serviço de SMS desta estação não está configurada."));
    c.usuario = q.value(0).toString().trimmed();
    c.senha = platform::Segredos::revelar(q.value(1).toString());
    c.codigo = q.value(2).toString().trimmed();
    c.endereco = platform::Settings::value(QStringLiteral("SMS"), QStringLiteral("Servidor")).toString().trimmed();
    c.arquivoCA = platform::Settings::value(QStringLiteral("SMS"), QStringLiteral("ArquivoCA")).toString().trimmed();
    if (c.endereco.isEmpty()) throw ESMS(QStringLiteral("O endereço do serviço de SMS não está configurado (SMS/Servidor)."));
    return c;
}

void GravarContaSMS(QSqlDatabase db, int estacao, const QString& usuario, const QString& senha, const QString& codigo)
{
    funcoes::EmTransacao(db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("insert into parametros_sms (estacao) select :pEst where not exists "
                                           "(select 1 from parametros_sms where estacao = :pEst2)"),
                            {{QStringLiteral(":pEst"), estacao}, {QStringLiteral(":pEst2"), estacao}}, db);
        funcoes::ExecuteSQL(QStringLiteral("update parametros_sms set email = :pU, senha = :pS, codpessoa = :pC where estacao = :pEst"),
                            {{QStringLiteral(":pU"), usuario},
                             {QStringLiteral(":pS"), platform::Segredos::proteger(senha)},
                             {QStringLiteral(":pC"), codigo},
                             {QStringLiteral(":pEst"), estacao}},
                            db);
    });
}

QString DigitosCelular(const QString& celular)
{
    QString r = celular;
    r.remove(u'(').remove(u')').remove(u'-');
    return r.trimmed();
}

bool CaractereAceito(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    return QStringView(u" ()!#%*,./:;").contains(c);
}

QUrl UrlSMS(const ContaSMS& conta, const MensagemSMS& m)
{
    QUrl u(conta.endereco);
    u.setPath(kCaminhoSMS);
    // each value percent-encoded once, here; the message's blanks go as '+' (kept as it is), which the
    // gateway reads back as blanks: the memo takes no '+' of its own
    QStringList q;
    auto par = [&](const char* k, const QString& v, const QByteArray& mantidos = QByteArray()) {
        q << QString::fromLatin1(k) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(v, mantidos));
    };
    par("user", conta.usuario);
    par("password", conta.senha);
    par("codpessoa", conta.codigo);
    par("to", DigitosCelular(m.celular));
    par("msg", QString(m.texto).replace(u' ', u'+'), "+");
    par("enviarimediato", m.imediato ? QStringLiteral("S") : QStringLiteral("N"));
    par("data", m.imediato ? QString() : m.data.toString(QStringLiteral("dd/MM/yyyy")));
    par("hora", m.imediato ? QString() : m.hora.toString(QStringLiteral("HH:mm")));
    u.setQuery(q.join(u'&'), QUrl::StrictMode);
    return u;
}

RespostaSMS LerRespostaSMS(const QByteArray& xml)
{
    RespostaSMS r;
    QXmlStreamReader x(xml);
    bool raiz = false;
    QString sucesso;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (!raiz) {
            raiz = x.name() == QLatin1String("retorno");
            if (!raiz) break;
            continue;
        }
        if (x.name() == QLatin1String("ind_sucesso")) sucesso = x.readElementText().trimmed();
        else if (x.name() == QLatin1String("msg_retorno")) r.mensagem = x.readElementText().trimmed();
    }
    if (!raiz || x.hasError()) {
        r.mensagem = QStringLiteral("O serviço de SMS respondeu de forma inesperada.");
        return r;
    }
    r.respondeu = true;
    r.enviado = sucesso == QLatin1String("S");
    return r;
}

RespostaSMS EnviarSMS(const ContaSMS& conta, const MensagemSMS& m)
{
    RespostaSMS r;
    const QUrl url = UrlSMS(conta, m);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        r.mensagem = QStringLiteral("O endereço do serviço de SMS deve começar por http:// ou https://.");
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.mensagem = QStringLiteral("Não foi possível iniciar o envio.");
        return r;
    }
    QByteArray corpo;
    const QByteArray u = url.toEncoded();
    const QByteArray ca = conta.arquivoCA.toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receber);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &corpo);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0, pedido = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &pedido);
    curl_easy_cleanup(c);
    // libcurl's own text may quote the address: the reason is told without it
    if (rc != CURLE_OK) {
        const QString motivo = QString::fromLatin1(curl_easy_strerror(rc));
        // the gateway took the request and its answer was lost: it may have sent the message, and
        // the gateway has no way to ask; a clerk told "not contacted" would send it a second time
        if (pedido > 0)
            r.mensagem = QStringLiteral("A resposta do serviço de SMS não chegou (%1): a mensagem pode ter sido enviada. "
                                        "Confira com o destinatário antes de enviá-la de novo.")
                             .arg(motivo);
        else r.mensagem = QStringLiteral("Não foi possível contatar o serviço de SMS (%1).").arg(motivo);
        return r;
    }
    if (status != 200) {
        r.mensagem = QStringLiteral("O serviço de SMS respondeu com o código HTTP %1.").arg(status);
        return r;
    }
    return LerRespostaSMS(corpo);
}

void RegistrarSMS(QSqlDatabase db, const MensagemSMS& m, const QString& nome, const QDate& data, const QTime& hora)
{
    funcoes::ExecuteSQL(QStringLiteral("insert into smsenviados (nome, mensagem, celular, data, hora) values (:pN, :pM, :pC, :pD, :pH)"),
                        {{QStringLiteral(":pN"), nome.left(45)},
                         {QStringLiteral(":pM"), m.texto.left(kTamanhoMensagem)},
                         {QStringLiteral(":pC"), m.celular.left(15)},
                         {QStringLiteral(":pD"), data},
                         {QStringLiteral(":pH"), hora}},
                        db);
}

std::vector<SmsEnviado> LogSMS(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select celular, data, hora, mensagem from smsenviados order by data, hora limit 100"));
    std::vector<SmsEnviado> r;
    while (q.next()) r.push_back({q.value(0).toString(), q.value(1).toDate(), q.value(2).toTime(), q.value(3).toString()});
    return r;
}

void ListaSMS::Recarregar(QSqlDatabase db)
{
    funcoes::EmTransacao(
        db,
        [&] {
            // two stations opening the window at once copy the customers one after the other: the
            // second would otherwise insert beside the first's copy and meet its codes
            funcoes::ExecuteSQL(QStringLiteral("lock table tmp_sms in exclusive mode"), {}, db);
            funcoes::ExecuteSQL(QStringLiteral("delete from tmp_sms"), {}, db);
            funcoes::ExecuteSQL(QStringLiteral("insert into tmp_sms (codigo, nome, celular, enviar) select codigo, left(nome, 45), "
                                               "left(celular, 15), false from clientes"),
                                {}, db);
        },
        5, funcoes::Isolamento::LeituraConfirmada);
}

void ListaSMS::Carregar(QSqlDatabase db, FiltroSMS filtro, int mes, int dias, const QString& texto)
{
    linhas_.clear();
    QString sql = QStringLiteral("select t.codigo, t.nome, t.celular, coalesce(t.enviar, false) from tmp_sms t ");
    funcoes::Parametros p;
    switch (filtro) {
    case FiltroSMS::Todos: break;
    case FiltroSMS::Aniversariantes:
        sql += QStringLiteral("where t.codigo in (select codigo from clientes where nascimento is not null and "
                              "extract(month from nascimento) = :pMes) ");
        p.push_back({QStringLiteral(":pMes"), mes});
        break;
    case FiltroSMS::EmAtraso:
        sql += QStringLiteral("where t.codigo in (select codigo_cliente from receber where recebido = 'N' and tmp_dias > :pDias) ");
        p.push_back({QStringLiteral(":pDias"), dias});
        break;
    case FiltroSMS::Pesquisa:
        sql += QStringLiteral("where upper(t.nome) like :pNome ");
        p.push_back({QStringLiteral(":pNome"), QLatin1Char('%') + texto.toUpper() + QLatin1Char('%')});
        break;
    }
    sql += QStringLiteral("order by t.codigo");
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
    while (q.next())
        linhas_.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toBool()});
}

QString ListaSMS::Marcar(QSqlDatabase db, int linha, bool marcar)
{
    if (linha < 0 || linha >= static_cast<int>(linhas_.size())) return {};
    DestinatarioSMS& d = linhas_[static_cast<size_t>(linha)];
    const auto gravar = [&](bool valor) {
        funcoes::ExecuteSQL(QStringLiteral("update tmp_sms set enviar = :pE where codigo = :pC"),
                            {{QStringLiteral(":pE"), valor}, {QStringLiteral(":pC"), d.codigo}}, db);
    };
    if (!marcar) {
        gravar(false);
        d.enviar = false;
        std::erase(minhas_, d.codigo);
        return {};
    }
    if (DigitosCelular(d.celular).isEmpty()) return kMsgSemCelular;
    gravar(true);
    // the table's marks, every station's, are what the limit counts
    if (funcoes::ValorSQL(QStringLiteral("select count(*) from tmp_sms where enviar"), {}, db).toInt() > kMaximoMarcados) {
        gravar(false);
        return kMsgMaximoSms;
    }
    d.enviar = true;
    if (std::find(minhas_.begin(), minhas_.end(), d.codigo) == minhas_.end()) minhas_.push_back(d.codigo);
    return {};
}

std::vector<DestinatarioSMS> ListaSMS::Marcados(QSqlDatabase db, bool* perdidos) const
{
    std::vector<DestinatarioSMS> r;
    if (perdidos) *perdidos = false;
    if (minhas_.empty()) return r;
    QStringList codigos;
    for (int c : minhas_) codigos << QString::number(c);
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("select codigo, nome, celular from tmp_sms where enviar and codigo = any (cast(:pC as integer[])) "
                                    "order by codigo"),
                     {{QStringLiteral(":pC"), QLatin1Char('{') + codigos.join(u',') + QLatin1Char('}')}});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(), true});
    if (perdidos) *perdidos = r.size() < minhas_.size();
    return r;
}

}  // namespace exchange
