#include "products/aquecimento.h"

#include "products/modelo.h"
#include "products/pesquisa.h"
#include "platform/pg/pgdireto.h"

#include <memory>
#include <optional>

namespace pesquisa {
namespace {

// The step of one kind of search: its statements made at its first call, then one run a call.
PassoAquecimento daBusca(std::function<Consulta(QSqlDatabase)> busca)
{
    struct Estado {
        std::optional<Consulta> consulta;
        int vez = 0;
    };
    return [busca = std::move(busca), estado = std::make_shared<Estado>()](QSqlDatabase db) {
        if (!estado->consulta) estado->consulta = busca(db);
        return ModeloPesquisa::Aquecer(db, *estado->consulta, estado->vez++);
    };
}

}  // namespace

std::vector<PassoAquecimento> PassosAquecimento()
{
    // A text of three characters or more has the statements of the indexed positions; a shorter one
    // goes from the names' start to the trigrams at once; "%" lists the catalogue.
    const QString curto = QStringLiteral("A");
    const QString longo = QStringLiteral("ABC");
    // the registry's statements name its grid's columns as the table has them, asked once per run
    // in a step of its own (the catalogue's first question of a session is the longest)
    auto colunas = std::make_shared<std::vector<Coluna>>();
    const auto cadastro = [colunas](const QString& chave) {
        return daBusca([colunas, chave](QSqlDatabase db) {
            if (colunas->empty()) *colunas = ColunasProdutos(db);
            return MontaPesquisa(*colunas, QStringLiteral("Nome"), chave, OrdemDeBytes(db), NomesGradeCadastro());
        });
    };
    return {
        daBusca([](QSqlDatabase) { return PesquisaPorCodigo(QStringLiteral("1")); }),
        daBusca([curto](QSqlDatabase db) { return PesquisaPorNome(curto, OrdemDeBytes(db)); }),
        daBusca([](QSqlDatabase) { return ConsultaPrecoPorCodigo(QStringLiteral("1")); }),
        daBusca([longo](QSqlDatabase db) { return ConsultaPrecoPorNome(longo, OrdemDeBytes(db)); }),
        daBusca([curto](QSqlDatabase db) { return ConsultaPrecoPorNome(curto, OrdemDeBytes(db)); }),
        [colunas](QSqlDatabase db) {
            *colunas = ColunasProdutos(db);
            return false;
        },
        cadastro(longo),
        cadastro(curto),
        cadastro(QStringLiteral("%")),
        [](QSqlDatabase db) {
            pgdireto::Executa(db, PreparoDaPalavraTardia());
            return false;
        },
    };
}

}  // namespace pesquisa
