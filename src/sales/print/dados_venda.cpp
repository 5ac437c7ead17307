#include "sales/print/dados_venda.h"

#include "cash/funcoes_caixa.h"
#include "shell/funcoes_sql.h"

namespace UFuncoesVendas {

bool DadosVenda::Ler(QSqlDatabase db, int numero, DadosVenda* d)
{
    const pgdireto::Valor n = QString::number(numero);
    d->venda = Registro::Primeiro(db, QStringLiteral("SELECT * FROM vendas1 WHERE numero = $1::integer"), {n});
    if (!d->venda.Existe()) return false;
    d->itens = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas2 WHERE numero = $1::integer ORDER BY "
                                                "pk_orcamentos2, num_item, pk"), {n});
    d->servicos = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas6 WHERE numero = $1::integer ORDER BY pk"), {n});
    d->parcelas = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas3 WHERE numero = $1::integer ORDER BY "
                                                   "vencimento, pk"), {n});
    d->parcelasBanco = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas3 WHERE numero = $1::integer ORDER BY pk"), {n});
    d->cartao = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas4 WHERE numero = $1::integer ORDER BY pk"), {n});
    d->cheques = Registro::Ler(db, QStringLiteral("SELECT * FROM vendas5 WHERE numero = $1::integer ORDER BY pk"), {n});
    d->tickets = Registro::Ler(db, QStringLiteral("SELECT v.num_item, v.nome_produto, v.qtd FROM vendas2 v JOIN produtos p "
                                                  "ON p.codigo = v.codigo_produto JOIN grupo g ON g.codigo = "
                                                  "p.codigo_grupo WHERE v.numero = $1::integer AND g.imprimir_tickets "
                                                  "ORDER BY v.pk"), {n});
    const pgdireto::Valor c = QString::number(d->venda.Inteiro(QStringLiteral("codigo_cliente")));
    d->cliente = Registro::Primeiro(db, QStringLiteral("SELECT * FROM clientes WHERE codigo = $1::integer"), {c});
    d->debito = Registro::Primeiro(db, QStringLiteral("SELECT SUM(valor) AS valor FROM receber WHERE codigo_cliente = "
                                                      "$1::integer AND recebido = 'N'"), {c})
                    .Moeda(QStringLiteral("valor"));
    d->marcaVeiculo = Registro::Primeiro(db, QStringLiteral("SELECT marca FROM veiculos WHERE codigo = $1::integer"),
                                         {QString::number(d->venda.Inteiro(QStringLiteral("codigo_veiculo")))})
                          .Texto(QStringLiteral("marca"));
    d->numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    return true;
}

AjustesImpressao AjustesImpressao::Ler(QSqlDatabase db)
{
    using UFuncoesCaixa::LinhaParametros;
    // A settings table an installation lacks reads as its defaults.
    const auto ler = [&db](const char* tabela) {
        const QString t = QString::fromLatin1(tabela);
        return funcoes::TabelaExiste(t, db) && funcoes::CampoExiste(t, QStringLiteral("estacao"), db)
                   ? LinhaParametros::Ler(t, db)
                   : LinhaParametros();
    };
    AjustesImpressao a;
    a.venda = ler("parametros_venda");
    a.caixa = ler("parametros_caixa");
    a.os = ler("parametros_os");
    a.pontos = ler("parametros_pontos");
    a.condicional = ler("parametros_condicional");
    a.empresa = texto::Empresa::Ler(db);
    a.ramoAtividade = UFuncoesCaixa::Host().RamoAtividade();
    return a;
}

}  // namespace UFuncoesVendas
