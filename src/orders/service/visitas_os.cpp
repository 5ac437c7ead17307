#include "orders/service/visitas_os.h"

#include "sales/posting/sql_venda.h"
#include "shell/mensagens.h"

namespace orders::servico {

namespace {

namespace sqlv = UFuncoesVendas::sql;

const QString kColunasVisita = QStringLiteral(
    "numero, COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, ''), COALESCE(codigo_vendedor, 0), COALESCE(nome_vendedor, ''), "
    "data_chamada, hora_chamada, ultima_compra");

Visita visitaDe(const std::vector<pgdireto::Valor>& l)
{
    Visita v;
    v.numero = sqlv::Int(l[0]);
    v.codigoCliente = sqlv::Int(l[1]);
    v.nomeCliente = sqlv::Txt(l[2]);
    v.codigoVendedor = sqlv::Int(l[3]);
    v.nomeVendedor = sqlv::Txt(l[4]);
    v.dataChamada = QDate::fromString(sqlv::Txt(l[5]), Qt::ISODate);
    v.horaChamada = QTime::fromString(sqlv::Txt(l[6]).left(8), QStringLiteral("HH:mm:ss"));
    v.ultimaCompra = QDate::fromString(sqlv::Txt(l[7]), Qt::ISODate);
    return v;
}

pgdireto::Valor data(const QDate& d) { return d.isValid() ? pgdireto::Valor(d.toString(Qt::ISODate)) : std::nullopt; }

}  // namespace

std::vector<Visita> ListarVisitas(QSqlDatabase db, const FiltroVisitas& f)
{
    // one fixed statement: an empty filter is a NULL parameter that lets every row through
    const auto r = sqlv::Q(db, QStringLiteral("SELECT ") + kColunasVisita +
                                   QStringLiteral(" FROM ficha_visita WHERE ($1::integer IS NULL OR codigo_cliente = $1::integer) "
                                                  "AND ($2::integer IS NULL OR codigo_vendedor = $2::integer) AND ($3::date IS "
                                                  "NULL OR data_chamada >= $3::date) AND ($4::date IS NULL OR data_chamada <= "
                                                  "$4::date) ORDER BY data_chamada, hora_chamada, numero"),
                           {f.cliente ? pgdireto::Valor(sqlv::N(*f.cliente)) : std::nullopt,
                            f.vendedor ? pgdireto::Valor(sqlv::N(*f.vendedor)) : std::nullopt, data(f.de), data(f.ate)});
    std::vector<Visita> v;
    for (const auto& l : r.linhas) v.push_back(visitaDe(l));
    return v;
}

std::optional<Visita> LerVisita(QSqlDatabase db, int numero)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT ") + kColunasVisita + QStringLiteral(" FROM ficha_visita WHERE numero = $1::integer"),
                           {sqlv::N(numero)});
    if (r.vazio()) return std::nullopt;
    return visitaDe(r.linhas[0]);
}

std::optional<Visita> VisitaDoCliente(QSqlDatabase db, int codigoCliente)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT c.nome, (SELECT max(v.emissao) FROM vendas1 v WHERE v.codigo_cliente = c.codigo "
                                              "AND v.lancado = 'S') FROM clientes c WHERE c.codigo = $1::integer"),
                           {sqlv::N(codigoCliente)});
    if (r.vazio()) return std::nullopt;
    Visita v;
    v.codigoCliente = codigoCliente;
    v.nomeCliente = sqlv::Txt(r.linhas[0][0]);
    v.ultimaCompra = QDate::fromString(sqlv::Txt(r.linhas[0][1]), Qt::ISODate);
    return v;
}

int GravarVisita(QSqlDatabase db, const Visita& v)
{
    if (v.codigoCliente <= 0) {
        funcoes::Alerta(QStringLiteral("Informe o cliente da visita."));
        return 0;
    }
    if (!v.dataChamada.isValid()) {
        funcoes::Alerta(QStringLiteral("Informe a data da visita, por exemplo 10/03/2026."));
        return 0;
    }
    const std::vector<pgdireto::Valor> p{sqlv::N(v.codigoCliente), v.nomeCliente.left(100),
                                         v.codigoVendedor > 0 ? pgdireto::Valor(sqlv::N(v.codigoVendedor)) : std::nullopt,
                                         v.nomeVendedor.left(100), data(v.dataChamada),
                                         v.horaChamada.isValid() ? pgdireto::Valor(v.horaChamada.toString(QStringLiteral("HH:mm:ss")))
                                                                 : std::nullopt,
                                         data(v.ultimaCompra), sqlv::N(v.numero)};
    if (v.numero > 0) {
        const auto r = sqlv::Q(db, QStringLiteral("UPDATE ficha_visita SET codigo_cliente = $1::integer, nome_cliente = $2, "
                                                  "codigo_vendedor = $3::integer, nome_vendedor = $4, data_chamada = $5::date, "
                                                  "hora_chamada = $6::time, ultima_compra = $7::date WHERE numero = $8::integer"),
                               p);
        if (r.afetadas == 0) {
            funcoes::Alerta(QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(v.numero));
            return 0;
        }
        return v.numero;
    }
    const auto r = sqlv::Q(db, QStringLiteral("INSERT INTO ficha_visita (codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                                              "data_chamada, hora_chamada, ultima_compra, lancado) SELECT $1::integer, $2, "
                                              "$3::integer, $4, $5::date, $6::time, $7::date, 'S' WHERE $8::integer = 0 "
                                              "RETURNING numero"),
                           p);
    return r.vazio() ? 0 : sqlv::Int(r.linhas[0][0]);
}

bool ExcluirVisita(QSqlDatabase db, int numero)
{
    if (numero <= 0) return false;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir a visita nº %1?").arg(numero))) return false;
    return sqlv::Q(db, QStringLiteral("DELETE FROM ficha_visita WHERE numero = $1::integer"), {sqlv::N(numero)}).afetadas > 0;
}

BotoesVisita EstadoVisita(const Visita& v)
{
    BotoesVisita b;
    b.gravar = v.codigoCliente > 0;
    b.excluir = v.numero > 0;
    return b;
}

}  // namespace orders::servico
