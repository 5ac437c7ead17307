// The registries' own rules: breeds and subgroups, names frozen when copied, the address book's
// state and city, the electricians' caption, fixed assets, departments with this station's
// printer, and vehicles (two registries at once, the postings' service).
#include "apoio.h"

#include "registries/cadastros/cadastros.h"
#include "registries/cadastros/veiculos.h"
#include "registries/controlador.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace registries;

namespace {

class Cadastros : public apoio::Base {};

}  // namespace

TEST_F(Cadastros, BreedsAndSubgroupsCheckAndFreezeTheCopiedName)
{
    // Each row pairs a registry with the list field that picks its parent, the parent's table, and
    // the field that receives a copy of the parent's name. The two messages are in the order the
    // checks run: parent first, then the record's own name.
    struct Caso { RegistroDeclaracao (*decl)(); const char* lista; const char* tabelaLista; const char* copia; const char* primeira; const char* segunda; } casos[] = {
        {CadastroRaca, "codigo_especie", "especies", "nome_especie", "Especie deve ser informado", "Raca deve ser informado"},
        {CadastroSubGrupo, "codigo_grupo", "grupo", "grupo", "Grupo deve ser informado", "SubGrupo deve ser informado"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lista);
        ControladorRegistro c(k.decl(), db());
        c.Abrir();
        c.Incluir();
        // A refused save leaves the insert open, so the same record is completed step by step
        // until the third attempt succeeds.
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(k.primeira)});
        // The parent is inserted behind the registry's back, after Abrir, so choosing it also
        // shows that the code is found without reopening.
        const QVariant codigo = valor(QStringLiteral("INSERT INTO %1 (nome) VALUES ('ANTES') RETURNING codigo").arg(QString::fromLatin1(k.tabelaLista)));
        c.SetValor(QString::fromLatin1(k.lista), codigo);
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(k.segunda)});
        c.SetValor(QStringLiteral("nome"), QStringLiteral("FILHO"));
        ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.Texto(QString::fromLatin1(k.copia)), QStringLiteral("ANTES"));
        // renaming the source later leaves the copy
        ControladorRegistro fonte(k.decl == CadastroRaca ? CadastroEspecie() : CadastroGrupo(), db());
        fonte.Abrir();
        // Index 0 searches by code, the first of the search columns.
        ASSERT_TRUE(fonte.Pesquisar(0, codigo.toString()));
        ASSERT_TRUE(fonte.Alterar());
        fonte.SetValor(QStringLiteral("nome"), QStringLiteral("DEPOIS"));
        ASSERT_TRUE(fonte.Salvar());
        // Rereads the row, so the check below sees the stored copy and not the text still held in
        // memory.
        c.RecarregarAtual();
        EXPECT_EQ(c.Texto(QString::fromLatin1(k.copia)), QStringLiteral("ANTES"));
    }
}

TEST_F(Cadastros, GroupsOfferTwoSearchColumnsAndNoMasks)
{
    ControladorRegistro g(CadastroGrupo(), db());
    g.Abrir();
    EXPECT_EQ(g.OpcoesPesquisa(), (QStringList{QStringLiteral("Codigo"), QStringLiteral("Nome")}));
    ControladorRegistro e(CadastroEnderecos(), db());
    e.Abrir();
    EXPECT_EQ(e.Mascara(QStringLiteral("cep")), kMascaraCEP);
    EXPECT_EQ(e.TamanhoMaximo(QStringLiteral("endereco")), 45);
    ControladorRegistro t(CadastroTamanhos(), db());
    t.Abrir();
    EXPECT_EQ(t.TamanhoMaximo(QStringLiteral("nome")), 10);  // the column's length, not the editor's 45
    ControladorRegistro r(CadastroRaca(), db());
    r.Abrir();
    EXPECT_TRUE(r.Mascara(QStringLiteral("codigo")).isEmpty());
}

TEST_F(Cadastros, AddressStateAndCityOnlyWhileEditing)
{
    ControladorRegistro c(CadastroEnderecos(), db());
    c.Abrir();
    // The refusal shows in the return value. The same call after Incluir takes effect.
    EXPECT_FALSE(c.SetValor(QStringLiteral("codigo_estado"), 35));  // browsing: nothing happens
    c.Incluir();
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("endereco"));
    c.SetValor(QStringLiteral("endereco"), QStringLiteral("RUA DAS FLORES"));
    // Choosing the state does three things: it copies the abbreviation, moves the focus to the
    // city and makes that state's cities available. The city therefore has to be chosen after the
    // state.
    c.SetValor(QStringLiteral("codigo_estado"), 35);
    EXPECT_EQ(c.Texto(QStringLiteral("nome_estado")), QStringLiteral("SP"));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_cidade"));
    const auto cidades = c.ItensLista(QStringLiteral("codigo_cidade"));
    // São Paulo has more than 600 municipalities, so a shorter list would mean it was cut off or
    // belongs to another state.
    ASSERT_GT(cidades.size(), 600);
    c.SetValor(QStringLiteral("codigo_cidade"), QStringLiteral("3550308"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cidade")), QStringLiteral("SAO PAULO"));
    c.SetValor(QStringLiteral("cep"), QStringLiteral("01001-000"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    // Reads the table directly to show that the copied names are saved beside the city's code.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome_estado || '/' || codigo_cidade || '/' || nome_cidade FROM enderecos "
                                   "WHERE endereco = 'RUA DAS FLORES'")).toString(),
              QStringLiteral("SP/3550308/SAO PAULO"));
    // Editing puts the focus on another field than inserting does: bairro instead of endereco.
    c.Alterar();
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("bairro"));
    c.Abandonar();
}

TEST_F(Cadastros, MechanicsCaptionFollowsTheMenu)
{
    ControladorRegistro c(CadastroMecanico(), db());
    EXPECT_EQ(c.Titulo(), QStringLiteral("Cadastro De Mecânico"));
    // The same controller is asked again, so the title must be built at each call and not kept
    // from construction. The menu's & marks its shortcut letter and must not reach the title.
    shell->legendaMecanico = QStringLiteral("E&letricista");
    EXPECT_EQ(c.Titulo(), QStringLiteral("Cadastro de Eletricista"));
}

TEST_F(Cadastros, FixedAssetsPrincipal)
{
    ControladorRegistro c(CadastroBens(), db());
    c.Abrir();
    c.Incluir();
    // A new asset starts as type 1, a principal itself, and so cannot name another one. Type 2
    // opens the cod_prnc field.
    EXPECT_EQ(c.Valor(QStringLiteral("ident_merc")).toInt(), 1);
    EXPECT_FALSE(c.Habilitado(QStringLiteral("cod_prnc")));
    c.SetValor(QStringLiteral("nome"), QStringLiteral("MAQUINA"));
    ASSERT_TRUE(c.Salvar());
    const QString principal = c.Texto(QStringLiteral("codigo"));
    // No principal is stored as NULL, not as 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT ident_merc FROM bens WHERE codigo = %1 AND cod_prnc IS NULL").arg(principal)).toInt(), 1);

    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("MOTOR"));
    c.SetValor(QStringLiteral("ident_merc"), 2);
    EXPECT_TRUE(c.Habilitado(QStringLiteral("cod_prnc")));
    // Text that is not a number and a number without an asset end the same way: one message, and
    // both the code and the name cleared.
    struct Caso { const char* codigo; const char* nome; const char* mensagem; } casos[] = {
        {"ABC", "", "Código não encontrado!"},
        {"9999", "", "Código não encontrado!"},
        {"", "", ""},
    };
    for (const auto& k : casos) {
        c.SetValor(QStringLiteral("cod_prnc"), QString::fromLatin1(k.codigo));
        EXPECT_EQ(c.Texto(QStringLiteral("nome_prnc")), QString::fromUtf8(k.nome)) << k.codigo;
        // Taking the messages also empties the list, so each row sees only its own.
        EXPECT_EQ(mensagens().join(QLatin1Char('|')), QString::fromUtf8(k.mensagem)) << k.codigo;
        EXPECT_TRUE(c.Texto(QStringLiteral("cod_prnc")).isEmpty()) << k.codigo;
    }
    c.SetValor(QStringLiteral("cod_prnc"), principal);
    EXPECT_EQ(c.Texto(QStringLiteral("nome_prnc")), QStringLiteral("MAQUINA"));
    // Going back to type 1 only disables the field. The principal already chosen is not wiped.
    c.SetValor(QStringLiteral("ident_merc"), 1);
    EXPECT_FALSE(c.Habilitado(QStringLiteral("cod_prnc")));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_prnc")), QStringLiteral("MAQUINA"));  // kept
    ASSERT_TRUE(c.Salvar());

    // an asset is not its own principal
    c.Alterar();
    // After the save the registry still stands on the new asset, so its own code is at hand. The
    // code does exist, so this needs a check of its own beyond the look-up.
    c.SetValor(QStringLiteral("cod_prnc"), c.Texto(QStringLiteral("codigo")));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Um bem não pode ser o seu próprio bem principal!")});
    EXPECT_EQ(c.Texto(QStringLiteral("cod_prnc")), QString());
    c.Abandonar();
}

TEST_F(Cadastros, DepartmentsKeepThisStationsPrinterInOneTransaction)
{
    ControladorRegistro c(CadastroDepartamentos(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("COZINHA"));
    c.SetValor(QStringLiteral("imprimir"), true);
    EXPECT_TRUE(c.Habilitado(QStringLiteral("impressora")));
    // Asking for printing makes the printer compulsory. The refusal also moves the focus to the
    // missing field.
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Selecione uma impressora para continuar!")});
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("impressora"));
    c.SetValor(QStringLiteral("impressora"), QStringLiteral("EPSON COZINHA"));
    ASSERT_TRUE(c.Salvar());
    const QString codigo = c.Texto(QStringLiteral("codigo"));
    // The printer is kept in a table of its own, one row per station and department, so each
    // station can print the same department elsewhere.
    EXPECT_EQ(valor(QStringLiteral("SELECT estacao || '/' || impressora FROM parametros_departamentos WHERE codigo_departamento = %1")
                        .arg(codigo)).toString(),
              QStringLiteral("3/EPSON COZINHA"));
    EXPECT_EQ(c.Texto(QStringLiteral("impressora")), QStringLiteral("EPSON COZINHA"));

    // station 4 sees no printer; its own choice is a row of its own; changing updates that row
    funcoes::vParametrosEstacao = QStringLiteral("4");
    // A second controller is opened after the station number changes, while the first stays open
    // for station 3's steps further down.
    ControladorRegistro c4(CadastroDepartamentos(), db());
    c4.Abrir();
    ASSERT_TRUE(c4.Pesquisar(0, codigo));
    EXPECT_EQ(c4.Texto(QStringLiteral("impressora")), QString());
    c4.Alterar();
    c4.SetValor(QStringLiteral("impressora"), QStringLiteral("BALCAO"));
    ASSERT_TRUE(c4.Salvar());
    // The first save inserted station 4's row, and this second one has to find and update it.
    // Inserting again would make the count below 3 instead of 2, one row each for stations 3 and
    // 4.
    c4.Alterar();
    c4.SetValor(QStringLiteral("impressora"), QStringLiteral("BALCAO 2"));
    ASSERT_TRUE(c4.Salvar());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM parametros_departamentos WHERE codigo_departamento = %1").arg(codigo)), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT impressora FROM parametros_departamentos WHERE estacao = 4 AND codigo_departamento = %1")
                        .arg(codigo)).toString(),
              QStringLiteral("BALCAO 2"));

    // clearing "Imprimir ?" removes this station's row only
    funcoes::vParametrosEstacao = QStringLiteral("3");
    // The station number has to be back at 3 before this save, because it decides whose row is
    // removed. The one row left is station 4's.
    c.Alterar();
    c.SetValor(QStringLiteral("imprimir"), false);
    EXPECT_FALSE(c.Habilitado(QStringLiteral("impressora")));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM parametros_departamentos WHERE codigo_departamento = %1").arg(codigo)), 1);
    EXPECT_EQ(c.Texto(QStringLiteral("impressora")), QString());

    // a printer row that cannot be written leaves no department
    const int antes = conta(QStringLiteral("SELECT count(*) FROM departamentos"));
    c.Incluir();
    EXPECT_EQ(c.Texto(QStringLiteral("impressora")), QString());
    c.SetValor(QStringLiteral("nome"), QStringLiteral("BAR"));
    c.SetValor(QStringLiteral("imprimir"), true);
    // At 250 characters the name does not fit its column, so the printer row fails after valid
    // department data has been entered.
    c.SetValor(QStringLiteral("impressora"), QString(250, QLatin1Char('P')));
    EXPECT_FALSE(c.Salvar());
    // The department is undone together with its printer row, and the form stays in insertion with
    // what was typed, ready for another try.
    EXPECT_EQ(c.EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM departamentos")), antes);
    c.Abandonar();
}

TEST_F(Cadastros, StandaloneAndEmbeddedVehicleRegistriesAtOnce)
{
    sql(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (770001, 'DONO DO CARRO')"));
    // The flag separates the vehicle form standing alone (false) from the one embedded in another
    // form (true). Both controllers are open together to show that neither state nor focus is
    // shared.
    ControladorRegistro solto(CadastroVeiculos(false), db());
    ControladorRegistro embutido(CadastroVeiculos(true), db());
    solto.Abrir();
    embutido.Abrir();
    ASSERT_TRUE(embutido.Incluir());
    // The embedded form does not let the user pick the owner. Disabled concerns only the user: the
    // SetValor below still sets the client and brings in the name.
    EXPECT_FALSE(embutido.Habilitado(QStringLiteral("codigo_cliente")));
    EXPECT_TRUE(embutido.FocoPedido().isEmpty());
    embutido.SetValor(QStringLiteral("codigo_cliente"), 770001);
    EXPECT_EQ(embutido.Texto(QStringLiteral("nome_cliente")), QStringLiteral("DONO DO CARRO"));
    ASSERT_TRUE(solto.Incluir());  // the other registry is not touched
    EXPECT_TRUE(solto.Habilitado(QStringLiteral("codigo_cliente")));
    EXPECT_EQ(solto.FocoPedido(), QStringLiteral("placa"));
    EXPECT_EQ(solto.Valor(QStringLiteral("ano_fab")).toInt(), 1950);
    EXPECT_EQ(embutido.EstadoAtual(), Estado::Incluindo);
    EXPECT_FALSE(solto.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Colocar a Placa do Veiculo")});
    // An unusable client code is reported and cleared at once, without waiting for the save.
    solto.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("X1"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_TRUE(solto.Texto(QStringLiteral("codigo_cliente")).isEmpty());
    solto.Abandonar();
    embutido.SetValor(QStringLiteral("placa"), QStringLiteral("ABC1D23"));
    embutido.SetValor(QStringLiteral("marca"), QStringLiteral("VW"));
    embutido.SetValor(QStringLiteral("modelo"), QStringLiteral("GOL"));
    ASSERT_TRUE(embutido.Salvar());
    // The owner set before the other registry was opened, refused and abandoned is still the one
    // saved.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_cliente FROM veiculos WHERE placa = 'ABC1D23'")).toInt(), 770001);
}

TEST_F(Cadastros, APlateIsRegisteredOnceThenUpdated)
{
    Veiculo venda{0, QStringLiteral("xyz9a88"), QStringLiteral("F1"), QString(), QStringLiteral("CARGO"), 5, QStringLiteral("TRANSPORTES")};
    // The answer has to be queued before PreparaVeiculo, which asks during the call.
    caixas->answer(true);
    PreparoVeiculo p = PreparaVeiculo(venda, OrigemVeiculo::Venda, db());
    EXPECT_EQ(mensagens(), QStringList{kPerguntaVeiculoVenda});
    ASSERT_EQ(p.acao, PreparoVeiculo::Acao::Inserir);
    int codigo = 0;
    // PreparaVeiculo asks and decides, and GravaVeiculo writes. Keeping them apart means that no
    // question waits for the user while the transaction is open.
    funcoes::EmTransacao(db(), [&] { codigo = GravaVeiculo(p, venda, OrigemVeiculo::Venda, db()); });
    ASSERT_GT(codigo, 0);
    // No mileage was given, and it is stored as 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT km FROM veiculos WHERE codigo = %1").arg(codigo)).toDouble(), 0.0);

    venda.km = QStringLiteral("1200.5");
    venda.modelo = QStringLiteral("CARGO 2");
    p = PreparaVeiculo(venda, OrigemVeiculo::Venda, db());  // found by the upper-cased plate: no question
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(p.acao, PreparoVeiculo::Acao::Atualizar);
    EXPECT_EQ(p.codigo, codigo);
    funcoes::EmTransacao(db(), [&] { GravaVeiculo(p, venda, OrigemVeiculo::Venda, db()); });
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM veiculos WHERE upper(placa) = 'XYZ9A88'")), 1);
    // The mileage comes as text with a decimal point, and 1200.5 reads back as 1200.50 because the
    // column keeps two decimals.
    EXPECT_EQ(valor(QStringLiteral("SELECT modelo || '/' || km FROM veiculos WHERE codigo = %1").arg(codigo)).toString(),
              QStringLiteral("CARGO 2/1200.50"));

    // the service order leaves a found vehicle as it is; a no registers nothing
    venda.modelo = QStringLiteral("OUTRO");
    p = PreparaVeiculo(venda, OrigemVeiculo::OrdemServico, db());
    EXPECT_EQ(p.acao, PreparoVeiculo::Acao::Nada);
    Veiculo novo{0, QStringLiteral("NOV0A00"), {}, {}, QStringLiteral("X"), 0, {}};
    caixas->answer(false);
    p = PreparaVeiculo(novo, OrigemVeiculo::OrdemServico, db());
    EXPECT_EQ(mensagens(), QStringList{kPerguntaVeiculoOS});
    EXPECT_EQ(p.acao, PreparoVeiculo::Acao::Nada);
    // registered meanwhile by another station: updated, not registered twice
    caixas->answer(true);
    Veiculo dup{0, QStringLiteral("DUP1A11"), {}, {}, QStringLiteral("A"), 0, {}};
    p = PreparaVeiculo(dup, OrigemVeiculo::Venda, db());
    // Runs between the decision to insert and the write, so p is already out of date. GravaVeiculo
    // must look for the plate again inside the transaction, ignoring case, or the count below
    // would be 2.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO veiculos (placa, modelo) VALUES ('dup1a11', 'B')"), apoio::outroBanco());
    funcoes::EmTransacao(db(), [&] { GravaVeiculo(p, dup, OrigemVeiculo::Venda, db()); });
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM veiculos WHERE upper(placa) = 'DUP1A11'")), 1);
    // Fleet number and plate are both found whatever their case: f1 finds F1.
    ASSERT_TRUE(VeiculoPorFrota(QStringLiteral("f1"), db()).has_value());
    EXPECT_EQ(VeiculoPorPlaca(QStringLiteral("Xyz9A88"), db())->codigo, codigo);
}

TEST_F(Cadastros, PhotoButtonAsksOutsideAnEditAndStoresTheFittedPicture)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("cor.jpg"));
    // Twice as wide as high and larger than the stored size, so the result shows both the
    // shrinking and the kept proportions.
    QImage img(1000, 500, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(arquivo, "JPG"));
    ControladorRegistro c(CadastroCores(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("VERMELHO"));
    ASSERT_TRUE(c.Salvar());
    caixas->answer(false);
    EXPECT_FALSE(CarregarFoto(c, QStringLiteral("imagem"), arquivo));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Deseja alterar o registro selecionado?")});
    EXPECT_EQ(c.EstadoAtual(), Estado::Navegando);
    // A yes only starts the edit. The call still returns false, and the picture needs another call
    // made while editing.
    caixas->answer(true);
    EXPECT_FALSE(CarregarFoto(c, QStringLiteral("imagem"), QString()));
    EXPECT_EQ(c.EstadoAtual(), Estado::Alterando);
    // Drops the question just answered, so last() below can only find a box raised for the missing
    // file.
    mensagens();
    EXPECT_FALSE(CarregarFoto(c, QStringLiteral("imagem"), pasta.filePath(QStringLiteral("nao_existe.jpg"))));
    EXPECT_EQ(caixas->last().caption, QStringLiteral("Erro"));
    ASSERT_TRUE(CarregarFoto(c, QStringLiteral("imagem"), arquivo));
    ASSERT_TRUE(c.Salvar());
    QImage gravada;
    ASSERT_TRUE(gravada.loadFromData(valor(QStringLiteral("SELECT imagem FROM cores WHERE nome = 'VERMELHO'")).toByteArray(), "JPG"));
    // The picture is fitted with its proportions kept: 1000 x 500 scaled by 0.206 is 206 x 103.
    EXPECT_EQ(gravada.size(), QSize(206, 103));
}

// With no box installed the registries' own rules tell and ask through the interlocutor handed to
// them: an asset named its own principal or a principal that does not exist is cleared, the vehicle
// of a sale or an order is registered only after a yes, the photo button outside an edit starts one
// only after a yes.
TEST_F(Cadastros, RulesTellAndAskThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("azul.jpg"));
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(arquivo, "JPG"));
    caixas.reset();
    // Declared before the controllers, which go on using it after usarInterlocutor, so it is
    // destroyed after them.
    platform::InterlocutorRoteiro quem;
    ControladorRegistro bens(CadastroBens(), db());
    ControladorRegistro cores(CadastroCores(), db());
    // Both registries need a saved record: the asset so that it can be named its own principal,
    // the colour so that there is something to edit.
    for (ControladorRegistro* c : {&bens, &cores}) {
        c->usarInterlocutor(quem);
        c->Abrir();
        ASSERT_TRUE(c->Incluir());
        c->SetValor(QStringLiteral("nome"), QStringLiteral("ROTEIRO"));
        ASSERT_TRUE(c->Salvar());
    }
    ASSERT_TRUE(bens.Alterar());
    // Type 2 opens cod_prnc, which the first two rows then fill in. This edit stays open until
    // Abandonar near the end.
    bens.SetValor(QStringLiteral("ident_merc"), 2);
    // One plate serves both vehicle rows. The no registers nothing and PreparaVeiculo does not
    // write, so the sale still finds the plate unknown and asks.
    const Veiculo novo{0, QStringLiteral("RTR1A23"), {}, {}, QStringLiteral("VAN"), 0, {}};
    // True when the rule has cleared the code again, that is, when it refused the principal.
    auto principal = [&](const QString& codigo) {
        bens.SetValor(QStringLiteral("cod_prnc"), codigo);
        return bens.Texto(QStringLiteral("cod_prnc")).isEmpty();
    };
    struct Caso {
        const char* nome;
        // Left empty where the rule only tells and asks nothing.
        std::optional<bool> resposta;
        std::function<bool()> acao;
        apoio::Falas falas;
        // What the action must return: the code was cleared, the vehicle is to be inserted, or the
        // photo call started an edit. The photo row answered no has to come first, because the yes
        // leaves the colour in edit and no further question would be asked.
        bool feito;
    } casos[] = {
        {"o próprio bem", {}, [&] { return principal(bens.Texto(QStringLiteral("codigo"))); },
         {{Tipo::Alerta, QStringLiteral("Um bem não pode ser o seu próprio bem principal!")}}, true},
        {"bem que não existe", {}, [&] { return principal(QStringLiteral("999999")); },
         {{Tipo::Alerta, QStringLiteral("Código não encontrado!")}}, true},
        {"veículo da ordem, Não", false,
         [&] { return PreparaVeiculo(novo, OrigemVeiculo::OrdemServico, db(), quem).acao == PreparoVeiculo::Acao::Inserir; },
         {{Tipo::Pergunta, kPerguntaVeiculoOS}}, false},
        {"veículo da venda, Sim", true,
         [&] { return PreparaVeiculo(novo, OrigemVeiculo::Venda, db(), quem).acao == PreparoVeiculo::Acao::Inserir; },
         {{Tipo::Pergunta, kPerguntaVeiculoVenda}}, true},
        {"foto sem alteração, Não", false,
         [&] { return !CarregarFoto(cores, QStringLiteral("imagem"), arquivo) && cores.EstadoAtual() == Estado::Alterando; },
         {{Tipo::Pergunta, QStringLiteral("Deseja alterar o registro selecionado?")}}, false},
        {"foto sem alteração, Sim", true,
         [&] { return !CarregarFoto(cores, QStringLiteral("imagem"), arquivo) && cores.EstadoAtual() == Estado::Alterando; },
         {{Tipo::Pergunta, QStringLiteral("Deseja alterar o registro selecionado?")}}, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // Forgets the previous row's talk, so the comparison covers this row alone.
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
    }
    bens.Abandonar();
    quem.limpar();
    // The last row left the colour in edit, so this second call loads the picture without asking,
    // and the record of the talk stays empty through the save.
    ASSERT_TRUE(CarregarFoto(cores, QStringLiteral("imagem"), arquivo));
    EXPECT_TRUE(cores.Salvar());
    EXPECT_EQ(apoio::falas(quem), apoio::Falas{});
}
