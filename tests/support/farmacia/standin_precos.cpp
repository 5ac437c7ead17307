/*
 * Serves pages of medicines over plain HTTP to a form POST, with HttpsStandin doing the transport
 * and atender() deciding each answer. Tests set the medicines or a raw page from their own thread
 * while requests arrive on the server's threads, so trava_ guards what both sides touch. Refusals
 * and accepted page numbers are recorded for the test to read back. url() holds the real port only
 * after start().
 */
#include "support/farmacia/standin_precos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace qvrtest {

StandinPrecos::StandinPrecos(QString cnpj, QString cnpjSH, QString senha)
    : cnpj_(std::move(cnpj)), cnpjSH_(std::move(cnpjSH)), senha_(std::move(senha))
{
    StandinOptions o;
    o.tls = false;
    servidor_ = std::make_unique<HttpsStandin>(o);
    servidor_->setHandler([this](const StandinRequest& r) { return atender(r); });
}

// Stopping here joins the serving threads while the mutex and lists still exist; those members are
// declared after servidor_ and would otherwise be destroyed before it.
StandinPrecos::~StandinPrecos() { stop(); }
void StandinPrecos::start() { servidor_->start(); }
void StandinPrecos::stop() { servidor_->stop(); }
QString StandinPrecos::url() const { return QString::fromStdString(servidor_->baseUrl()) + QStringLiteral("/webservice/"); }

void StandinPrecos::definirMedicamentos(QList<QJsonObject> medicamentos, int porPagina)
{
    std::lock_guard l(trava_);
    medicamentos_ = std::move(medicamentos);
    // At least one per page, since atender() divides by this value.
    porPagina_ = std::max(1, porPagina);
}

// The override stays until the next call; it is not used up by a request. The initial page 0
// matches nothing, as atender() refuses pages below 1.
void StandinPrecos::respostaCrua(int pagina, QByteArray corpo)
{
    std::lock_guard l(trava_);
    paginaCrua_ = pagina;
    corpoCru_ = std::move(corpo);
}

QStringList StandinPrecos::erros() const { std::lock_guard l(trava_); return erros_; }
QList<int> StandinPrecos::paginasPedidas() const { std::lock_guard l(trava_); return paginas_; }

StandinReply StandinPrecos::atender(const StandinRequest& r)
{
    // Held for the whole request, so recusar can write erros_ without locking again; the mutex is
    // not recursive.
    std::lock_guard l(trava_);
    auto recusar = [this](const QString& motivo) {
        erros_ << motivo;
        StandinReply s;
        s.status = 403;
        s.body = motivo.toStdString();
        return s;
    };
    if (r.method != "POST") return recusar(QStringLiteral("método ") + QString::fromStdString(r.method));
    if (QString::fromStdString(r.header("Content-Type")).section(QLatin1Char(';'), 0, 0).trimmed() !=
        QLatin1String("application/x-www-form-urlencoded"))
        return recusar(QStringLiteral("Content-Type ") + QString::fromStdString(r.header("Content-Type")));
    const QList<QByteArray> partes = QByteArray::fromStdString(r.body).split('&');
    QStringList nomes;
    QStringList valores;
    for (const QByteArray& p : partes) {
        const qsizetype i = p.indexOf('=');
        nomes << QString::fromLatin1(p.left(i));
        // The plus sign becomes a space before percent-decoding, so an encoded %2B still comes out
        // as a real plus.
        valores << QUrl::fromPercentEncoding(p.mid(i + 1).replace('+', ' '));
    }
    // This exact comparison also guarantees four values, which makes the indexes 0 to 3 below
    // valid.
    if (nomes != QStringList{QStringLiteral("cnpj_cpf"), QStringLiteral("cnpj_sh"), QStringLiteral("senha"), QStringLiteral("pagina")})
        return recusar(QStringLiteral("campos ") + nomes.join(QLatin1Char(',')));
    if (valores[0] != cnpj_ || valores[1] != cnpjSH_ || valores[2] != senha_) return recusar(QStringLiteral("conta recusada"));
    bool ok = false;
    const int pagina = valores[3].toInt(&ok);
    if (!ok || pagina < 1) return recusar(QStringLiteral("página ") + valores[3]);
    // Recorded before the raw answer is chosen, so a page answered with a broken body counts as
    // asked for too.
    paginas_ << pagina;
    StandinReply s;
    s.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    if (pagina == paginaCrua_) {
        s.body = corpoCru_.toStdString();
        return s;
    }
    const int total = int(medicamentos_.size());
    // Rounds up: 5 medicines at 2 a page give (5 + 2 - 1) / 2 = 3 pages. An empty list still
    // reports one page.
    const int paginas = std::max(1, (total + porPagina_ - 1) / porPagina_);
    QJsonArray dados;
    // With 5 medicines at 2 a page, page 3 covers only index 4. A page past the last gets an empty
    // data array and status 200, not a refusal.
    for (int i = (pagina - 1) * porPagina_; i < std::min(total, pagina * porPagina_); ++i) dados.append(medicamentos_[i]);
    QJsonObject o;
    o.insert(QStringLiteral("total_paginas"), paginas);
    o.insert(QStringLiteral("total_itens"), total);
    o.insert(QStringLiteral("data"), dados);
    s.body = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    return s;
}

// Every value goes in as a JSON string, the id included, so a client must parse the numbers
// itself.
QJsonObject MedicamentoABCTeste(int id, const QString& ean, const QString& nome, const QString& descricao, bool generico,
                                const QString& pf12, const QString& pmc12, const QString& pf18, const QString& pmc18)
{
    QJsonObject m;
    m.insert(QStringLiteral("ID_PRODUTO"), QString::number(id));
    m.insert(QStringLiteral("EAN"), ean);
    m.insert(QStringLiteral("NOME"), nome);
    m.insert(QStringLiteral("DESCRICAO"), descricao);
    m.insert(QStringLiteral("PERCENTUAL_IPI"), QStringLiteral("0"));
    m.insert(QStringLiteral("ID_TIPO_PRODUTO"), generico ? QStringLiteral("G") : QStringLiteral("R"));
    m.insert(QStringLiteral("NCM"), QStringLiteral("300490991"));
    m.insert(QStringLiteral("PF_12"), pf12);
    m.insert(QStringLiteral("PMC_12"), pmc12);
    m.insert(QStringLiteral("PF_18"), pf18);
    m.insert(QStringLiteral("PMC_18"), pmc18);
    return m;
}

}  // namespace qvrtest
