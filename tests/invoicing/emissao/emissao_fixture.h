#pragma once
// The entry form's fixture: a real database with customers of each kind, a carrier, cities,
// natures and plans, a note of store 1 or 2 opened through the headless note, and a generator
// stand-in that answers as each test tells it.

#include "invoicing/emissao/nota_nfe.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <stdexcept>

namespace emissaotest {

// The generation and the authority as a test wants them.
class ServicosTeste : public nfeemissao::ServicosEmissaoNFe {
public:
    enum class Geracao { Falha, Excecao, Gerada };
    Geracao geracao = Geracao::Falha;
    bool transmitir = true;
    std::optional<QString> consulta;
    bool validaTransmissao = true;
    bool validaLanca = false;
    int consultas = 0;
    int validacoes = 0;
    int geracoes = 0;
    // What another station does while the authority is consulted.
    std::function<void()> duranteValidacao;
    // What happens to the connection while the note is generated.
    std::function<void()> duranteGeracao;

    std::optional<QString> ConsultaNFE(int, int) override
    {
        ++consultas;
        return consulta;
    }
    bool ValidaTransmissao(int, int) override
    {
        ++validacoes;
        if (duranteValidacao)
            duranteValidacao();
        if (validaLanca)
            throw std::runtime_error("sem conexão");
        return validaTransmissao;
    }
    nfeemissao::GeracaoNFe GerarNFE(const nfeemissao::NotaNFe&, bool) override
    {
        ++geracoes;
        if (duranteGeracao)
            duranteGeracao();
        nfeemissao::GeracaoNFe g;
        switch (geracao) {
        case Geracao::Falha:
            g.mensagem = QStringLiteral("Item 1 sem NCM");
            return g;
        case Geracao::Excecao:
            throw std::runtime_error("certificado ausente");
        case Geracao::Gerada:
            g.gerada = true;
            g.xml = QByteArrayLiteral("<NFe><infNFe Id=\"NFe35\"/></NFe>");
            g.nomeArquivo = QStringLiteral("35-nfe.xml");
            g.modoTransmissao = 1;
            g.transmitir = transmitir;
            return g;
        }
        return g;
    }
};

// The store's next key under a lock kept until the transaction ends, as the program's sequence.
nfeemissao::GeraSequenciaEmissao SequenciaTeste(QSqlDatabase c);

class Emissao : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A note of the context over `conexao` (the fixture's connection when invalid).
    std::unique_ptr<nfeemissao::NotaNFe> nota(std::optional<int> loja = std::nullopt, QSqlDatabase conexao = QSqlDatabase());
    // An item row of the note.
    void item(const nfeemissao::NotaNFe& n, const QString& colunas, const QString& valores);
    QVariant valor(const QString& sql, const funcoes::Parametros& p = {});
    QVariant cabecalho(const nfeemissao::NotaNFe& n, const QString& coluna);

    QSqlDatabase db;
    ServicosTeste servicos;
    nfeemissao::ParametrosEmissaoNFe parametros;
};

}  // namespace emissaotest
