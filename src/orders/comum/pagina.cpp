/*
 * Reads a stored document and its pictures for the page prints, with Visao running the query for
 * the header and then for the lines.
 */
#include "orders/comum/pagina.h"

#include "shell/funcoes_sql.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace orders::pagina {

std::shared_ptr<report::VisaoDados> Visao(QSqlDatabase db, const QString& sql, int numero)
{
    QSqlQuery q(db);
    // Has to precede the execution, as it sets how NUMERIC values are fetched.
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, sql, {{QStringLiteral(":pNum"), numero}});
    return report::VisaoDados::daConsulta(q);
}

Documento LerDocumento(QSqlDatabase db, const QString& tabelas, int numero)
{
    Documento d;
    d.cabecalho = Visao(db, QStringLiteral("SELECT * FROM ") + tabelas + QStringLiteral("1 WHERE numero = :pNum"), numero);
    // Without a header row itens stays a null pointer, so callers test cabecalho->quantidade()
    // before touching it.
    if (d.cabecalho->quantidade() > 0)
        d.itens = Visao(db,
                        QStringLiteral("SELECT *, CHAR_LENGTH(nome_produto) AS total_nome_produto FROM ") + tabelas +
                            QStringLiteral("2 WHERE numero = :pNum ORDER BY pk"),
                        numero);
    return d;
}

QImage Imagem(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo::exists(caminho) ? QImage(caminho) : QImage();
}

}  // namespace orders::pagina
