#pragma once
// The RPS text file of the text-layout municipality (layout in README.md beside this file): the
// selected service invoices with their lines and takers read in one query each, laid out record by
// record, written under a temporary name and renamed when complete; the problems of the invoices
// left out (a cancelled one among them) go to a problems file in the data folder; the invoices
// written are marked "Gerada".

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace nfse {

struct OpcoesRps {
    bool porNumero = false;
    int numeroInicial = 0, numeroFinal = 0;
    QDate dataInicial, dataFinal;
    QString pasta;             // where the file goes
    int tipoTributacao = 1;    // 1 to 6
    QDate adesaoSimples;       // tax type 4
    QString cnpjEmitente;      // as stored
    Currency aliquotaIssEmitente;
    std::array<QString, 8> localServico;  // street type, street, number, complement, district, city, state, CEP
    QString pastaDados;        // where the problems file goes
};

struct ResultadoRps {
    QString recusa;            // the refusal of the options; empty when the run went on
    QString foco;              // the field of the refusal
    QString arquivo;           // the file written; empty when none
    QStringList problemas;
    QStringList documentosInvalidos;
    QString arquivoProblemas;  // empty when there were no problems, or their file could not be written
    QString erroProblemas;     // the problems' file could not be written: what the user is told
    QList<int> escritas;       // numbers of the invoices written
};

// The options' refusals, in the order of the form's checks.
ResultadoRps ConferirOpcoesRps(const OpcoesRps& o);
ResultadoRps GerarArquivoRps(QSqlDatabase db, const OpcoesRps& o, const QDateTime& agora);

// Helpers of the layout.
QString ValorRps(Currency v);          // "1234,50"
QString CurtoRps(Currency v);          // shortest form: "12,5", "1"
QString DiscriminacaoTituloRps();

}  // namespace nfse
