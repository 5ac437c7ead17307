#pragma once
// The product files of the label-printing scales: the three files of the Filizola software
// (CADTXT.TXT, REC_ASS.TXT, SETORTXT.TXT) and the Toledo item file (TXITENS.TXT), fixed-width lines
// in Windows-1252 with CR LF, from the active products sold by a scale.

#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

namespace exchange {

struct ProdutoBalanca {
    qint64 codigo = 0;
    QString nome, un;
    Decimal precoVista, precoPromocao;
    QDate inicioPromocao, fimPromocao;
    int validade = 0;
    QString receita;
};

// The active products with balanca = 'S', by code (or by name).
std::vector<ProdutoBalanca> ProdutosBalanca(QSqlDatabase db, bool porNome = false);

// The price of each scale on that day. Filizola: the promotion price while the promotion runs (from
// its start to its end, both days included; no start or no end, no promotion). Toledo: the same, the
// start taken one day earlier when the file is for tomorrow's prices, and no start counting as long
// past.
Decimal PrecoFilizola(const ProdutoBalanca& p, const QDate& hoje);
Decimal PrecoToledo(const ProdutoBalanca& p, const QDate& hoje, bool promocaoAmanha);

// "P"/"0" for a product weighed (unit KG), "U"/"1" otherwise.
bool Pesado(const ProdutoBalanca& p);

// The lines of each file, without their CR LF.
QStringList LinhasCadtxt(const std::vector<ProdutoBalanca>& ps, const QDate& hoje);
QStringList LinhasRecAss(const std::vector<ProdutoBalanca>& ps);
QStringList LinhasSetortxt(const std::vector<ProdutoBalanca>& ps);
QStringList LinhasTxitens(const std::vector<ProdutoBalanca>& ps, const QDate& hoje, bool promocaoAmanha);

// The folders the files go to: settings Balancas/PastaFilizola and Balancas/PastaToledo, by default
// "Filizola" and "Toledo" in the data folder.
QString PastaFilizola();
QString PastaToledo();

// The progress of a long export: the file being written, the product done, how many.
using ProgressoBalanca = std::function<void(const QString& arquivo, int feitos, int total)>;

// Writes the files into the folder (which must exist). A product whose code, price or shelf life
// does not fit its field is listed in the exception and no file is written; the files are written
// aside and take their names only when all of them are whole. Raises Exception with the message
// to show.
void ExportarFilizola(const std::vector<ProdutoBalanca>& ps, const QString& pasta, const QDate& hoje,
                      const ProgressoBalanca& progresso = {});
void ExportarToledo(const std::vector<ProdutoBalanca>& ps, const QString& pasta, const QDate& hoje, bool promocaoAmanha,
                    const ProgressoBalanca& progresso = {});

// The warning of a missing folder.
QString MensagemPastaBalanca(const QString& pasta);

}  // namespace exchange
