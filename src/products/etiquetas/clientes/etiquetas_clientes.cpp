/*
 * Turns a customer filter into printed address labels. CarregarClientes picks one SQL text with
 * its parameters and fills ClienteEtiqueta rows, whose imprimir flags the caller may clear before
 * ImprimirEtiquetasClientes. That builds the report through MontarEtiquetasClientes, which lays
 * the rows of LinhasEtiquetaCliente over a sheet model. Field names tie the two together: those
 * given to the VisaoDados are the ones the band's fields ask for. The sheet options are kept
 * apart, in platform::Settings.
 */
#include "products/etiquetas/clientes/etiquetas_clientes.h"

#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace etiquetas_clientes {

namespace {

// Qt looks up a result column by name without regard to case, so Endereco here is found as
// endereco in the read loop.
const QString kColunasClienteEtiqueta =
    QStringLiteral("codigo,  nome, Endereco,  numero, bairro,  nome_cidade,  nome_estado, cep");
const QString kGrupoEtiquetasCliente = QStringLiteral("Etiquetas Clientes");

QString textoClienteEtiqueta(const QSqlQuery& q, const char* campo) { return q.value(QLatin1String(campo)).toString(); }

}  // namespace

std::vector<ClienteEtiqueta> CarregarClientes(QSqlDatabase db, const PedidoClientes& p)
{
    QString sql;
    funcoes::Parametros par;
    // A chosen customer skips the switch, so the department check below does not apply to it.
    if (p.cliente) {
        sql = QStringLiteral("select %1 from clientes where codigo = :cCod").arg(kColunasClienteEtiqueta);
        par.push_back({QStringLiteral(":cCod"), *p.cliente});
    } else {
        switch (p.filtro) {
        case FiltroClientes::Todos: sql = QStringLiteral("select %1 from clientes").arg(kColunasClienteEtiqueta); break;
        case FiltroClientes::Aniversariantes:
            // EXTRACT gives 1 to 12, so mes 3 selects March births of whatever year and mes 0
            // equals no month.
            sql = QStringLiteral("select %1 from clientes where  nascimento IS NOT NULL and EXTRACT(MONTH FROM  "
                                 "nascimento) = :nMes")
                      .arg(kColunasClienteEtiqueta);
            par.push_back({QStringLiteral(":nMes"), p.mes});
            break;
        case FiltroClientes::ContasEmAtraso:
            // The IN test yields a customer once however many overdue bills there are; a bill due
            // today is left out because the comparison is strict.
            sql = QStringLiteral("select * from clientes where codigo IN (select distinct codigo_cliente from receber "
                                 "where recebido = 'N' and vencimento < current_date) order by codigo");
            break;
        case FiltroClientes::ReceitasFixas:
            if (!p.departamento) throw etiquetas::EEtiqueta(QStringLiteral("Favor Selecione o Departamento"));
            // Needs both a receber row and an active receitasfixas row in the department. With
            // exists instead of joins, a customer with three such revenues still gets one row.
            sql = QStringLiteral("select distinct c.codigo, c.nome, c.endereco, c.numero, c.bairro, c.nome_cidade, "
                                 "c.nome_estado, c.cep from clientes c where exists (select 1 from receber r where "
                                 "r.codigo_cliente = c.codigo) and exists (select 1 from receitasfixas f where "
                                 "f.codigo_cliente = c.codigo and f.ativo = 'S' and f.codigo_departamento = :pSetor) "
                                 "order by c.nome");
            par.push_back({QStringLiteral(":pSetor"), *p.departamento});
            break;
        }
    }
    QSqlQuery q(db);
    funcoes::Executa(q, sql, par);
    std::vector<ClienteEtiqueta> r;
    while (q.next()) {
        ClienteEtiqueta c;
        // A null column reads as an empty string, or 0 for codigo; imprimir keeps its default of
        // true, so a fresh list is fully ticked.
        c.codigo = q.value(QStringLiteral("codigo")).toLongLong();
        c.cliente = textoClienteEtiqueta(q, "nome");
        c.endereco = textoClienteEtiqueta(q, "endereco");
        c.numero = textoClienteEtiqueta(q, "numero");
        c.bairro = textoClienteEtiqueta(q, "bairro");
        c.cidade = textoClienteEtiqueta(q, "nome_cidade");
        c.estado = textoClienteEtiqueta(q, "nome_estado");
        c.cep = textoClienteEtiqueta(q, "cep");
        r.push_back(std::move(c));
    }
    return r;
}

std::vector<std::pair<QVariant, QString>> Departamentos(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select * from departamentos"));
    std::vector<std::pair<QVariant, QString>> r;
    while (q.next()) r.emplace_back(q.value(QStringLiteral("codigo")), q.value(QStringLiteral("nome")).toString());
    return r;
}

std::optional<QString> NomeCliente(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select codigo,  nome from clientes where codigo = :nCod"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return std::nullopt;
    // Position 1 is nome in the select above, so its column order matters. A null name gives an
    // empty string, unlike the nullopt of an unknown code.
    return q.value(1).toString();
}

const std::vector<ModeloEtiquetaCliente>& ModelosEtiquetaCliente()
{
    // Positions here are the values of OpcoesEtiquetaCliente::modelo, so reordering changes what
    // an index picks. In the first entry two 94 mm columns and a 7 mm gap make up the 195 mm area.
    static const std::vector<ModeloEtiquetaCliente> m{
        {"Pimaco 2 Colunas ", 195.0, 296.6, 2, 34.5, 94.0, 7.0, 12, 9, 12},
        {"Pimaco 3 Colunas", 206.1, 270.0, 3, 25.0, 67.4, 2.0, 10, 10, 10},
    };
    return m;
}

std::shared_ptr<report::VisaoDados> LinhasEtiquetaCliente(const std::vector<ClienteEtiqueta>& lista)
{
    auto v = std::make_shared<report::VisaoDados>(
        QStringList{QStringLiteral("nome"), QStringLiteral("endereco"), QStringLiteral("linha3"), QStringLiteral("linha4")});
    for (const ClienteEtiqueta& c : lista) {
        // An unticked customer adds no row, so the next ticked one takes its label.
        if (!c.imprimir) continue;
        v->adicionar({c.cliente, c.endereco, c.bairro + QStringLiteral(", ") + c.numero,
                      c.cidade + QStringLiteral(" - ") + c.estado + QStringLiteral(" - ") + c.cep});
    }
    return v;
}

std::unique_ptr<report::Relatorio> MontarEtiquetasClientes(const std::vector<ClienteEtiqueta>& lista,
                                                           const OpcoesEtiquetaCliente& o)
{
    const auto& modelos = ModelosEtiquetaCliente();
    const ModeloEtiquetaCliente& m = modelos.at(size_t(std::clamp(o.modelo, 0, int(modelos.size()) - 1)));
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("Emissão De Etiquetas De Clientes");
    // With the 3-column model and 1 mm margins, 297 - 1 - 270 leaves 26 mm below and 210 - 1 -
    // 206.1 leaves 2.9 mm at the right. The 2-column model would give -0.6 mm below, which max
    // raises to 0.
    r->papel = report::Papel::a4();
    // the label area starts at the user's margins and runs to the model's size
    r->papel.margens(o.margemSuperior, std::max(0.0, 297.0 - o.margemSuperior - m.alturaMm), o.margemEsquerda,
                     std::max(0.0, 210.0 - o.margemEsquerda - m.larguraMm));
    r->setDados(LinhasEtiquetaCliente(lista));
    report::Banda& b =
        r->adicionarBanda(report::PapelBanda::Detalhe, QStringLiteral("etiqueta"), report::mm(m.alturaEtiquetaMm));
    b.colunas = m.colunas;
    // The step to the next column includes the gap, 94 + 7 = 101 mm for the first model; the text
    // width below leaves it out.
    b.larguraColuna = report::mm(m.larguraColunaMm + m.espacoMm);
    b.primeiraPosicao = etiquetas::EtiquetasPuladas(o.linha, o.coluna, m.colunas);
    const double largura = report::mm(m.larguraColunaMm);
    const double altura = report::mm(m.alturaEtiquetaMm) / 4;
    const char* campos[] = {"nome", "endereco", "linha3", "linha4"};
    const double pontos[] = {m.pontosNome, m.pontosEndereco, m.pontosDemais, m.pontosDemais};
    for (int i = 0; i < 4; ++i) {
        report::Fonte f;
        f.familia = QStringLiteral("Times New Roman");
        f.pontos = pontos[i];
        b.campo(QString::fromLatin1(campos[i]), QRectF(report::mm(1), i * altura, largura - report::mm(2), altura),
                QString::fromLatin1(campos[i]), f);
    }
    return r;
}

report::ResultadoSaida ImprimirEtiquetasClientes(const std::vector<ClienteEtiqueta>& lista,
                                                 const OpcoesEtiquetaCliente& o, const report::ConfiguracaoSaida& cfg)
{
    if (lista.empty()) throw etiquetas::EEtiqueta(QStringLiteral("Nenhum Cliente Encontrado!"));
    auto rel = MontarEtiquetasClientes(lista, o);
    return report::executar(*rel, cfg);
}

OpcoesEtiquetaCliente OpcoesLembradas()
{
    OpcoesEtiquetaCliente o;
    const auto ler = [](const char* chave, double def) {
        // A stored value that does not convert to a number yields the default. The row and column
        // lose their decimals and are raised to at least 1, so a stored 0 becomes 1. The model is
        // not stored and stays 0.
        bool ok = false;
        const double v = platform::Settings::value(kGrupoEtiquetasCliente, QString::fromLatin1(chave), def).toDouble(&ok);
        return ok ? v : def;
    };
    o.linha = std::max(1, int(ler("primeira_folha_linha", 1)));
    o.coluna = std::max(1, int(ler("primeira_folha_coluna", 1)));
    o.margemEsquerda = ler("margem_esquerda", 1);
    o.margemSuperior = ler("margem_superior", 1);
    return o;
}

void LembrarOpcoes(const OpcoesEtiquetaCliente& o)
{
    platform::Settings::setValue(kGrupoEtiquetasCliente, QStringLiteral("primeira_folha_linha"), o.linha);
    platform::Settings::setValue(kGrupoEtiquetasCliente, QStringLiteral("primeira_folha_coluna"), o.coluna);
    platform::Settings::setValue(kGrupoEtiquetasCliente, QStringLiteral("margem_esquerda"), o.margemEsquerda);
    platform::Settings::setValue(kGrupoEtiquetasCliente, QStringLiteral("margem_superior"), o.margemSuperior);
}

}  // namespace etiquetas_clientes
