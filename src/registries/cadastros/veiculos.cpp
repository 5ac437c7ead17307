// The vehicle registry (standalone or embedded in the customer registry, one instance each) and the
// vehicles table's service for the postings.
#include "registries/cadastros/veiculos.h"

#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlQuery>

namespace registries {

namespace {

// The columns are read by position in umVeiculo, so their order must match there. The space at the
// end separates the table name from the condition appended to it.
const QString kColunas = QStringLiteral("select codigo, placa, frota, km, modelo, codigo_cliente, nome_cliente from veiculos ");

// Runs the shared select with a condition that must use :nCod. If several vehicles match, the one
// with the lowest code is returned, so the same search gives the same row; nullopt means none
// matched.
std::optional<Veiculo> umVeiculo(const QString& onde, const QVariant& valor, QSqlDatabase db)
{
    QSqlQuery q(db);
    // Set before the query runs, so that a numeric km arrives as text with its digits intact and
    // not rounded through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, kColunas + onde + QStringLiteral(" order by codigo limit 1"), {{QStringLiteral(":nCod"), valor}});
    if (!q.next()) return std::nullopt;
    Veiculo v;
    v.codigo = q.value(0).toInt();
    v.placa = q.value(1).toString();
    v.frota = q.value(2).toString();
    v.km = q.value(3).toString();
    v.modelo = q.value(4).toString();
    v.codigoCliente = q.value(5).toInt();
    v.nomeCliente = q.value(6).toString();
    return v;
}

// A code of 1 or more decides alone: if it has no row, the plate is not tried. The plate is used
// only when no code was given.
std::optional<Veiculo> localizar(const Veiculo& dados, QSqlDatabase db)
{
    if (dados.codigo >= 1) return VeiculoPorCodigo(dados.codigo, db);
    return VeiculoPorPlaca(dados.placa, db);
}

// The parameters common to the update and the insert. A blank km is sent as "0" because the column
// would not take an empty text as a number; " 1200 " is sent as "1200".
funcoes::Parametros valores(const Veiculo& d)
{
    const QString km = d.km.trimmed().isEmpty() ? QStringLiteral("0") : d.km.trimmed();
    return {{QStringLiteral(":pPLACA"), d.placa},           {QStringLiteral(":pFROTA"), d.frota},
            {QStringLiteral(":pKM"), km},                    {QStringLiteral(":pMODELO"), d.modelo},
            {QStringLiteral(":pCLI"), d.codigoCliente},      {QStringLiteral(":pNOMECLI"), d.nomeCliente}};
}

}  // namespace

std::optional<Veiculo> VeiculoPorCodigo(int codigo, QSqlDatabase db)
{
    return umVeiculo(QStringLiteral("where codigo = :nCod"), codigo, db);
}

// Both sides are put in capitals, so "abc1234" finds "ABC1234". Spaces and hyphens are not removed
// and must agree.
std::optional<Veiculo> VeiculoPorPlaca(const QString& placa, QSqlDatabase db)
{
    return umVeiculo(QStringLiteral("where Upper(placa) = :nCod"), placa.toUpper(), db);
}

// Compares without regard to case, like the plate. Where vehicles share a fleet text, the one with
// the lowest code is returned.
std::optional<Veiculo> VeiculoPorFrota(const QString& frota, QSqlDatabase db)
{
    return umVeiculo(QStringLiteral("where Upper(frota) = :nCod"), frota.toUpper(), db);
}

// Decides what the posting should do with the vehicle, asking the user if need be, but writes
// nothing. A known vehicle is updated by a sale and left as it is by the other origin. The result
// goes to GravaVeiculo, which can then work without a dialogue.
PreparoVeiculo PreparaVeiculo(const Veiculo& dados, OrigemVeiculo origem, QSqlDatabase db, platform::Interlocutor& quem)
{
    if (const auto v = localizar(dados, db))
        return {origem == OrigemVeiculo::Venda ? PreparoVeiculo::Acao::Atualizar : PreparoVeiculo::Acao::Nada, v->codigo};
    // An unknown vehicle is registered only if the user agrees. The code is 0 either way: the
    // insert supplies it later, and after a refusal 0 is what GravaVeiculo returns.
    const bool sim = quem.pergunta(origem == OrigemVeiculo::Venda ? kPerguntaVeiculoVenda : kPerguntaVeiculoOS);
    return {sim ? PreparoVeiculo::Acao::Inserir : PreparoVeiculo::Acao::Nada, 0};
}

// Carries out the prepared action and returns the vehicle's code, or 0 if its registration was
// declined. The call belongs inside the posting's transaction: the advisory lock is released when
// the transaction ends, so without one it would be gone before the insert.
int GravaVeiculo(const PreparoVeiculo& preparo, const Veiculo& dados, OrigemVeiculo origem, QSqlDatabase db)
{
    // A working copy, because the search under the lock can change the action.
    PreparoVeiculo p = preparo;
    if (p.acao == PreparoVeiculo::Acao::Inserir) {
        // one plate, one row: a station that registers the same plate meanwhile waits here
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pP))"),
                          {{QStringLiteral(":pP"), QStringLiteral("qvr_placa_") + dados.placa.toUpper()}}, db);
        // The plate is searched again now that the lock is held, since another station may have
        // registered it after the question was answered. If it now exists as code 57, a sale
        // updates row 57 and the other origin just returns 57; neither inserts a second row.
        if (const auto v = VeiculoPorPlaca(dados.placa, db))
            p = {origem == OrigemVeiculo::Venda ? PreparoVeiculo::Acao::Atualizar : PreparoVeiculo::Acao::Nada, v->codigo};
    }
    switch (p.acao) {
    case PreparoVeiculo::Acao::Nada:
        return p.codigo;
    case PreparoVeiculo::Acao::Atualizar: {
        funcoes::Parametros ps = valores(dados);
        // The update alone needs the key; the other values come from the list it shares with the
        // insert.
        ps.emplace_back(QStringLiteral(":pCOD"), p.codigo);
        funcoes::ExecuteSQL(QStringLiteral("update veiculos set placa = :pPLACA, frota = :pFROTA, km = :pKM, "
                                           "modelo = :pMODELO, codigo_cliente = :pCLI, nome_cliente = :pNOMECLI "
                                           "where codigo = :pCOD"),
                            ps, db);
        return p.codigo;
    }
    case PreparoVeiculo::Acao::Inserir:
        break;
    }
    // The new code comes back from the insert itself, so no second query is needed to find it. The
    // registration date is the database server's, not the station's.
    return funcoes::ValorSQL(QStringLiteral("insert into veiculos (placa, frota, km, modelo, codigo_cliente, nome_cliente, "
                                            "data_cadastro) values (:pPLACA, :pFROTA, :pKM, :pMODELO, :pCLI, :pNOMECLI, "
                                            "current_date) returning codigo"),
                             valores(dados), db)
        .toInt();
}

// Declares the vehicle form in two variants. Embedded in the customer registry, it sets no first
// field for a new record and locks the customer, which there comes from the surrounding form.
RegistroDeclaracao CadastroVeiculos(bool embutido)
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroVeiculos"), QStringLiteral("Cadastro De Veiculos"), QStringLiteral("veiculos"));
    d.pesquisaAoSair = true;
    d.focoInclusao = embutido ? QString() : QStringLiteral("placa");
    d.focoAlteracao = QStringLiteral("marca");
    // Builds a text field with suggested values. Each text serves as both members of its pair, so
    // what is shown is also what is stored.
    auto sugestoes = [](const char* coluna, const QString& rotulo, QStringList textos) {
        CampoDeclarado c = CampoTexto(QString::fromLatin1(coluna), rotulo);
        c.editor = Editor::Sugestoes;
        for (const QString& t : textos) c.escolhas.append({t, t});
        return c;
    };
    CampoDeclarado marca = CampoNumero(QStringLiteral("codigo_marca"), QStringLiteral("Marca"), Editor::CodigoNome);
    marca.pesquisa = {QStringLiteral("MARCAS_VEICULOS"), QStringLiteral("codigo"), QStringLiteral("nome"),
                      QStringLiteral("codigo, nome"), {}, QStringLiteral("Pesquisa De Marcas")};
    // The name found for the code goes to marca, which is also a field of its own in the list
    // below. The validation tests that name and not the code.
    marca.colunaNome = QStringLiteral("marca");
    CampoDeclarado cliente = CampoNumero(QStringLiteral("codigo_cliente"), QStringLiteral("Cliente"), Editor::CodigoNome);
    cliente.pesquisa = {QStringLiteral("clientes"), QStringLiteral("codigo"), QStringLiteral("nome"),
                        QStringLiteral("codigo,nome,endereco,numero,telefone, nome_cidade, nome_estado,celular "), {},
                        QStringLiteral("Pesquisa De Clientes")};
    cliente.colunaNome = QStringLiteral("nome_cliente");
    d.campos = {CampoCodigo(),
                CampoTexto(QStringLiteral("placa"), QStringLiteral("Placa")),
                marca,
                CampoTexto(QStringLiteral("marca"), QStringLiteral("Marca")),
                CampoTexto(QStringLiteral("modelo"), QStringLiteral("Modelo")),
                CampoNumero(QStringLiteral("km"), QStringLiteral("KM")),
                CampoTexto(QStringLiteral("chassi"), QStringLiteral("Chassi")),
                CampoNumero(QStringLiteral("renavam"), QStringLiteral("Renavam"), Editor::Inteiro),
                CampoNumero(QStringLiteral("ano_fab"), QStringLiteral("Ano Fabricação"), Editor::Inteiro),
                CampoNumero(QStringLiteral("ano_mod"), QStringLiteral("Ano Modelo"), Editor::Inteiro),
                sugestoes("combustivel", QStringLiteral("Combustível"),
                          {QStringLiteral("Gasolina"), QStringLiteral("Etanol"), QStringLiteral("Diesel"),
                           QStringLiteral("Gás Natural"), QStringLiteral("Flex")}),
                sugestoes("tipo_rodado", QStringLiteral("Tipo Rodado"),
                          {QStringLiteral("Nao Aplicavel"), QStringLiteral("Truck "), QStringLiteral("Toco"),
                           QStringLiteral("Cavalo Mecanico"), QStringLiteral("VAN"), QStringLiteral("Utilitario"),
                           QStringLiteral("Outros")}),
                sugestoes("tipo_carroceria", QStringLiteral("Tipo Carroceria"),
                          {QStringLiteral("Nao Aplicavel"), QStringLiteral("Aberta"), QStringLiteral("Fechada"),
                           QStringLiteral("Graneleira"), QStringLiteral("Porta Container"), QStringLiteral("Sider")}),
                CampoTexto(QStringLiteral("frota"), QStringLiteral("Frota")),
                CampoTexto(QStringLiteral("nivel_combustivel"), QStringLiteral("Nível Combustível")),
                cliente,
                CampoTexto(QStringLiteral("nome_cliente"), QStringLiteral("Nome Cliente"), 45),
                CampoNumero(QStringLiteral("data_cadastro"), QStringLiteral("Data Cadastro"), Editor::Data)};
    // Starting values for a new record. Both years begin at 1950 and the date is the station's
    // current one; the user may change them before saving.
    d.aoIncluir = [](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("ano_fab"), 1950);
        c.SetValor(QStringLiteral("ano_mod"), 1950);
        c.SetValor(QStringLiteral("data_cadastro"), QDate::currentDate());
    };
    // The hook is set only for the embedded form; it answers false for the customer's code and
    // name and true for the rest.
    if (embutido)
        d.habilitado = [](const ControladorRegistro&, const QString& coluna) {
            return coluna != QLatin1String("codigo_cliente") && coluna != QLatin1String("nome_cliente");
        };
    // Both codes go through the shared check, which fills the name column beside them. When the
    // code is found the focus jumps to the save button; otherwise VerificaCodigo decides where it
    // goes.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("codigo_cliente")) {
            auto v = Verificacao(coluna, QStringLiteral("nome_cliente"), QStringLiteral("select nome from clientes where codigo = :nCod"));
            v.focoAoAchar = QStringLiteral("salvar");
            VerificaCodigo(c, v);
        } else if (coluna == QLatin1String("codigo_marca")) {
            auto v = Verificacao(coluna, QStringLiteral("marca"), QStringLiteral("select nome from marcas_veiculos where codigo = :nCod"));
            v.focoAoAchar = QStringLiteral("salvar");
            VerificaCodigo(c, v);
        }
    };
    // Plate, brand and model are required, and spaces alone count as blank. The tests stop at the
    // first gap, so the user gets one message at a time, with the column it concerns.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(QStringLiteral("placa")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Colocar a Placa do Veiculo"), QStringLiteral("placa")};
        if (c.Texto(QStringLiteral("marca")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Colocar a marca do Veiculo"), QStringLiteral("marca")};
        if (c.Texto(QStringLiteral("modelo")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Colocar o modelo do Veiculo"), QStringLiteral("modelo")};
        return std::nullopt;
    };
    return d;
}

}  // namespace registries
