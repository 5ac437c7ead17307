#include "finance/payables/ui/pesquisa_codigo.h"

#include "shell/principal/ui/frmpesquisa.h"

#include <QVariant>

namespace PagamentoContas {

std::optional<QSqlRecord> PesquisarCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                          const QString& titulo, const QString& nomeLayout, QWidget* pai)
{
    shell::ConfigPesquisa c;
    c.tabela = tabela;
    c.chave = QStringLiteral("codigo");
    c.titulo = titulo;
    c.colunas = colunaNome + QStringLiteral(", codigo");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.colunaPesquisa = colunaNome;
    c.nome = nomeLayout;
    // opened by F6 in a code or by its button: the name typed right behind is the search's own
    return shell::ExecutarPesquisa(db, c, pai, true);
}

}  // namespace PagamentoContas
