#pragma once
// The Sintegra file of a period from the shop's own rows: the emitter of the station's NF-e
// parameters (records 10 and 11, refused without CNPJ, IE or UF), goods-receipt entries and
// authorised invoices (50), the items of model 01/55 purchases and of the invoices with their
// products and NCM (54, 75, 88EAN) and the NFC-e sales of each day (61).

#include "exchange/sintegra/registros.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

namespace exchange {

struct OpcoesSintegra {
    QDate de, ate;
    bool entradas = true;     // entries become 50 records
    bool saidas = true;       // authorised invoices become 50 records
    bool produtos = true;     // the documents' items: 54, with their 75 and 88EAN (a 54 needs its 75)
    bool retificacao = false; // the file rectifies one already delivered
    sintegra::TVersaoValidador versao = sintegra::TVersaoValidador::vv523;
    QString pasta;            // the folder of the file (PastaSintegra() by default)
    QDate hoje;               // the date in the file's name (today by default)
};

// The statements the generation reads the period with (:de and :ate bound), in the order it runs them.
QStringList ConsultasSintegra(const OpcoesSintegra& opcoes);

// The station's NF-e parameters row (column → value) as it stands now: the emitter of records 10 and
// 11 is read when the file is made, never the copy taken at login. Empty when the station has none.
QVariantMap LerEmitenteSintegra(QSqlDatabase db, int estacao);

// "Sintegra" in the data folder.
QString PastaSintegra();

// The file's name for that day: "ArquivoSintegra_" + ddMMyyyy + ".txt".
QString NomeArquivoSintegra(const QDate& dia);

// Fills the records and writes the file; answers its path. `emitente` is the station's NF-e
// parameters row (column → value). The gaps that do not stop the file go to `erros` as they are
// found, so they stay even when the run fails. Raises Exception with the message to show.
QString GerarSintegra(QSqlDatabase db, const QVariantMap& emitente, const OpcoesSintegra& opcoes, QStringList& erros);

// The records alone (the file is not written): what GerarSintegra fills before writing.
void PreencherSintegra(QSqlDatabase db, const QVariantMap& emitente, const OpcoesSintegra& opcoes,
                       sintegra::RIDOzSintegra& s, QStringList& erros);

}  // namespace exchange
