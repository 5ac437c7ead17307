/*
 * Finds a product by the code or reference given and turns it into the queue row its labels are
 * made from. The lookup answers a miss with an empty result, while the row builder throws for a
 * product code or a number of copies below 1.
 */
#include "reports/estoque/etiquetas/etiqueta_codigo_barra.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace etiquetas_clientes {

std::optional<ProdutoCodigoBarra> ProcurarProdutoCodigoBarra(QSqlDatabase db, const QString& codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    QSqlQuery q(db);
    bool numero = false;
    const qint64 n = texto.toLongLong(&numero);
    bool achou = false;
    if (numero) {
        // The product's own code finds it whether active or not; `ativo` is asked only of the
        // references below.
        funcoes::Executa(q, QStringLiteral("select codigo, nome, preco_prazo from produtos where codigo = :nCod"),
                         {{QStringLiteral(":nCod"), n}});
        achou = q.next();
    }
    // Text such as "789A", or a number that is no product's code, is still tried as a reference.
    if (!achou) {
        funcoes::Executa(q,
                         QStringLiteral("select codigo, nome, preco_prazo from produtos where (referencia1 = :nCod1 or "
                                        "referencia2 = :nCod1 or referencia3 = :nCod1 or referencia4 = :nCod1) and ativo "
                                        "= true"),
                         {{QStringLiteral(":nCod1"), texto}});
        achou = q.next();
    }
    if (!achou) return std::nullopt;
    ProdutoCodigoBarra p;
    p.codigo = q.value(0).toLongLong();
    p.nome = q.value(1).toString();
    // A null price becomes a default Decimal instead of being parsed from empty text.
    p.precoPrazo = q.value(2).isNull() ? Decimal() : Decimal::fromString(q.value(2).toString());
    return p;
}

etiquetas::LinhaFila LinhaCodigoBarra(const ProdutoCodigoBarra& p, int copias)
{
    if (p.codigo <= 0) throw etiquetas::EEtiqueta(QStringLiteral("Codigo Não Informado !"));
    if (copias < 1) throw etiquetas::EEtiqueta(QStringLiteral("QTD Cópias Inválida !"));
    etiquetas::LinhaFila l;
    l.codigo = p.codigo;
    const auto nome = etiquetas::DividirNome(p.nome);
    l.nome = nome[0];
    l.nome2 = nome[1];
    l.nome3 = nome[2];
    l.preco = p.precoPrazo;
    l.qtdCopias = copias;
    return l;
}

}  // namespace etiquetas_clientes
