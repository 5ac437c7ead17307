#pragma once
// The certificates the picker offers, behind a source the caller supplies (the fiscal framework's
// certificate store, through shell/certificados_dfe), so the shell links no fiscal library.

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

struct CertificadoDisponivel {
    QString numeroSerie;
    QString razaoSocial;
    QString cnpj;
    QDate validade;
    QString certificadora;
};

using FonteCertificados = std::function<std::vector<CertificadoDisponivel>()>;

// Those that have a CNPJ and expire after today, by name.
std::vector<CertificadoDisponivel> CertificadosSelecionaveis(std::vector<CertificadoDisponivel> todos, const QDate& hoje);
