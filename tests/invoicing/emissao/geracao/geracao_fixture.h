#pragma once
// The generation's fixture: the NF-e component of the component tests (the test company's
// certificate, the loopback authority), a real database with the station's parameters, NCM rows,
// products of each kind, customers (same state, another state, abroad) and a carrier, and notes
// written as the entry form leaves them (its totals function fills the header's totals).

#include "fiscal/nfe/component/componente_fixture.h"

#include "invoicing/emissao/geracao/gerador_nfe.h"
#include "invoicing/emissao/nota_nfe.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>

#include <map>

namespace geracaotest {

using Colunas = std::map<QString, QString>;  // column -> SQL literal

class Geracao : public comptest::Componente {
public:
    void SetUp() override;
    // The rows of the fixture written again (the note tables emptied).
    void prepararBanco();
    static nfegeracao::InstalacaoGeracaoNFe instalacao();

    // A note of store 1 with the header's defaults changed by `cabecalho`.
    void nota(int numero, const Colunas& cabecalho = {});
    // An item of the note: a product 801 item of 100.00 under CST 00 (18 %), PIS and COFINS 01, changed by `colunas`.
    void item(int numero, const Colunas& colunas = {});
    // The header's totals from its items, as the entry form computes them.
    void fechar(int numero, int regimeCrt = 2);
    void parametro(const QString& coluna, const QString& literal);
    // A posted sale `numero` with one item of key `numero` and that quantity (the sale balance's source).
    void vendaComSaldo(int numero, int qtd);
    void executar(const QString& sql);
    QVariant valor(const QString& sql, int numero);

    nfegeracao::GeradorNFe gerador();
    // The entry form's context over these services: station 1, the store's sequences of the test,
    // the fixture's clock.
    nfeemissao::ContextoEmissaoNFe contextoEmissao(nfeemissao::ServicosEmissaoNFe* servicos);
    // xmllint --xpath over the document: the text of the expression.
    static QString xpath(const QByteArray& xml, const QString& expressao);
    // The totals group summed again from the items by xmllint alone: the differences, empty when none.
    static QStringList somaIndependente(const QByteArray& xml);

    QSqlDatabase db;
};

}  // namespace geracaotest
