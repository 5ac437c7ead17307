/*
 * Narrows the shared label look-up to three fields, then validates them and builds a queue row,
 * which the caller receives and must enqueue itself.
 */
#include "products/etiquetas/clientes/etiqueta_codigo_barra.h"

namespace etiquetas_clientes {

std::optional<ProdutoCodigoBarra> ProcurarProdutoCodigoBarra(QSqlDatabase db, const QString& codigo)
{
    const std::optional<etiquetas::ProdutoEtiqueta> p = etiquetas::ProcurarProdutoEtiqueta(db, codigo);
    if (!p) return std::nullopt;
    return ProdutoCodigoBarra{p->codigo, p->nome, p->precos.prazo};
}

etiquetas::LinhaFila LinhaCodigoBarra(const ProdutoCodigoBarra& p, int copias)
{
    // A default ProdutoCodigoBarra has codigo 0, so confirming without a found product stops here,
    // before copias is checked.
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
