#pragma once
// The medicine price service stood in on 127.0.0.1: it takes only a POST of a URL-encoded form with
// the fields cnpj_cpf, cnpj_sh, senha and pagina in that order, checks the account, and answers the
// page's medicines as JSON (total_paginas, total_itens, data), `porPagina` a page. A refused request
// is answered 403 and kept in erros().

#include "support/https/https_standin.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace qvrtest {

class StandinPrecos {
public:
    StandinPrecos(QString cnpj, QString cnpjSH, QString senha);
    ~StandinPrecos();

    void start();
    void stop();
    QString url() const;

    void definirMedicamentos(QList<QJsonObject> medicamentos, int porPagina);
    // The page answered with this body instead (a broken answer).
    void respostaCrua(int pagina, QByteArray corpo);

    QStringList erros() const;
    QList<int> paginasPedidas() const;

private:
    StandinReply atender(const StandinRequest& r);

    QString cnpj_, cnpjSH_, senha_;
    std::unique_ptr<HttpsStandin> servidor_;
    mutable std::mutex trava_;
    QList<QJsonObject> medicamentos_;
    int porPagina_ = 100;
    int paginaCrua_ = 0;
    QByteArray corpoCru_;
    QStringList erros_;
    QList<int> paginas_;
};

// A medicine of the service (prices as the service writes them, '.' the decimal mark).
QJsonObject MedicamentoABCTeste(int id, const QString& ean, const QString& nome, const QString& descricao, bool generico,
                                const QString& pf12, const QString& pmc12, const QString& pf18, const QString& pmc18);

}  // namespace qvrtest
