#include "products/aquecimento.h"

#include "products/modelo.h"
#include "products/pesquisa.h"

#include <memory>

namespace pesquisa {

std::vector<PassoAquecimento> PassosAquecimento()
{
    // A text of three characters or more has the statements of the indexed positions; a shorter one
    // goes from the names' start to the trigrams at once; "%" lists the catalogue.
    const QString curto = QStringLiteral("A");
    const QString longo = QStringLiteral("ABC");
    // the registry's statements name its grid's columns as the table has them, asked once per run
    auto colunas = std::make_shared<std::vector<Coluna>>();
    const auto cadastro = [colunas](QSqlDatabase db, const QString& chave) {
        if (colunas->empty()) *colunas = ColunasProdutos(db);
        return MontaPesquisa(*colunas, QStringLiteral("Nome"), chave, OrdemDeBytes(db), NomesGradeCadastro());
    };
    // each kind, and whether its text has the positions' statement, whose plan settles after runs
    struct Busca {
        std::function<Consulta(QSqlDatabase)> consulta;
        bool posicoes = false;
    };
    const std::vector<Busca> buscas{
        {[](QSqlDatabase) { return PesquisaPorCodigo(QStringLiteral("1")); }},
        {[curto](QSqlDatabase db) { return PesquisaPorNome(curto, OrdemDeBytes(db)); }},
        {[](QSqlDatabase) { return ConsultaPrecoPorCodigo(QStringLiteral("1")); }},
        {[longo](QSqlDatabase db) { return ConsultaPrecoPorNome(longo, OrdemDeBytes(db)); }, true},
        {[curto](QSqlDatabase db) { return ConsultaPrecoPorNome(curto, OrdemDeBytes(db)); }},
        {[cadastro, longo](QSqlDatabase db) { return cadastro(db, longo); }, true},
        {[cadastro, curto](QSqlDatabase db) { return cadastro(db, curto); }},
        {[cadastro](QSqlDatabase db) { return cadastro(db, QStringLiteral("%")); }},
    };
    std::vector<PassoAquecimento> passos;
    for (const Busca& b : buscas) {
        passos.push_back([c = b.consulta](QSqlDatabase db) { ModeloPesquisa::Aquecer(db, c(db)); });
        if (!b.posicoes) continue;
        // the later runs that settle its plan, one a step
        for (int vez = 1; vez < ModeloPesquisa::kVezesUmPlano; ++vez)
            passos.push_back([c = b.consulta, vez](QSqlDatabase db) { ModeloPesquisa::Aquecer(db, c(db), vez); });
    }
    return passos;
}

}  // namespace pesquisa
