#pragma once
// The item's detail data kept beside its taxes: the customer's order number and item, the
// firearm data, and the import declaration of the product (nota_importacao, one row per note,
// store and product). Checks answer the message to show, or an empty text when the data may be
// kept. The declaration carries what the 4.00 layout asks: the transport route, the AFRMM on sea
// routes, the form of import and, for an import not on own account, the acquirer's CNPJ and state.

#include "invoicing/emissao/itens/itens_banco.h"

#include <QDate>
#include <QSqlDatabase>

#include <utility>
#include <vector>

namespace nfeitens {

QString ConfereDadosPedido(const ItemNota& item);
QString ConfereDadosArma(const ItemNota& item);

// The example the firearm dialog shows under the description.
extern const char* const kExemploArma;

struct DadosImportacao {
    qint64 numero = 0;
    int loja = 1;
    qint64 codigoProduto = 0;
    QString numeroDi;
    QDate data;
    qint64 codigoExportador = 0;
    QString uf, nomeEstado, nomeCidade;
    QDate dataDesembaraco;
    int tpViaTransp = 0;      // 1 sea ... 13 (the layout's list); 0 not chosen
    Currency vAfrmm;          // asked on sea routes
    int tpIntermedio = 0;     // 1 own account, 2 on order, 3 to order; 0 not chosen
    QString cnpjAdquirente, ufAdquirente;
    QString codigoFabricante;
    bool existe = false;
};

// The transport routes and forms of import, as the dialog lists them (code, text).
const std::vector<std::pair<int, QString>>& ViasTransporte();
const std::vector<std::pair<int, QString>>& FormasIntermedio();

DadosImportacao LerDadosImportacao(QSqlDatabase db, const NotaItens& nota, qint64 codigoProduto);
QString ConfereDadosImportacao(const DadosImportacao& d);
void GravarDadosImportacao(QSqlDatabase db, const DadosImportacao& d);

// The states of the city table (abbreviation, name) and a state's cities.
std::vector<std::pair<QString, QString>> EstadosCidades(QSqlDatabase db);
QStringList CidadesDoEstado(QSqlDatabase db, const QString& uf);

}  // namespace nfeitens
