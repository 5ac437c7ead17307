#include "finance/payables/ui/pesquisa_codigo.h"

#include "shell/funcoes_sql.h"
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
    return shell::ExecutarPesquisa(db, c, pai);
}

std::optional<QString> NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                    const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // Table and column are the callers' program text, never typed.
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("SELECT %1 FROM %2 WHERE codigo = :nCod").arg(colunaNome, tabela), {{QStringLiteral(":nCod"), n}},
        db);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

}  // namespace PagamentoContas
