// Returnable containers: the voucher's rows and numbers (the program's numbering service on two
// stations), the refusal of an empty voucher and the printed bytes.
#include "base_movimentos.h"
#include "platform/interlocutor.h"
#include "products/movimentos/vasilhame.h"
#include "shell/bancodados.h"
#include "support/proxy_commit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <set>
#include <thread>

using namespace movimentos;
using namespace movimentos_teste;

namespace {

// Exercises returnable-container vouchers from the item list to the printed bytes. The fixture
// writes a connection file into a temporary folder, and a station's database module opened on that
// folder supplies the voucher numbers through a callback. GerarVoucherVasilhame stores the rows
// under such a number, ItensVoucherVasilhame reads them back and ComprovanteVasilhame turns them
// into printer writes. The file and the settings variable must be in place before a module is
// built.
class Vasilhames : public BaseMovimentos {
protected:
    void SetUp() override
    {
        BaseMovimentos::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // Keeps the settings inside the temporary folder, away from those of the machine running
        // the tests.
        qputenv("QVR_SETTINGS_DIR", dir_.filePath(QStringLiteral("cfg")).toUtf8());
        const qvrtest::DbParams& p = qvrtest::testDb();
        QFile f(dir_.filePath(QStringLiteral("BD.ini")));
        // A fatal check here ends the setup, and the test body is then not run without its
        // connection file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[BancoDados]\r\nIP Servidor=%1\r\nNome Banco Dados=%2\r\nUsuario=%3\r\nSenha=%4\r\nPorta=%5\r\n")
                    .arg(p.host, p.database, p.user, p.password)
                    .arg(p.port)
                    .toUtf8());
    }
    void TearDown() override { qunsetenv("QVR_SETTINGS_DIR"); }
    // The numbering the program uses: the station's database module.
    static NumeradorVasilhame numerador(TBancoDados& m)
    {
        // The connection offered by the caller is ignored and the number comes from the module.
        // The module is captured by reference, so it must outlive the returned function.
        return [&m](QSqlDatabase) { return m.GeraSequencia(QStringLiteral("vasilhame"), QStringLiteral("codigo"), 1); };
    }
    // Holds the connection file and the settings; the folder is deleted together with the fixture.
    QTemporaryDir dir_;
};

TEST_F(Vasilhames, VoucherGravadoEImpresso)
{
    TBancoDados m({QStringLiteral("qvr")}, dir_.path());
    ASSERT_TRUE(m.Conectar(nullptr));
    // The module's timer is stopped so that its periodic work cannot run in the middle of the
    // test.
    m.Timer()->stop();
    // The middle item has quantity 0: it counts in the filters but must not reach the voucher,
    // which is why two rows are read back.
    std::vector<ItemVasilhame> itens{{1, QStringLiteral("GARRAFA 600ML"), 3},
                                     {2, QStringLiteral("ENGRADADO"), 0},
                                     {12, QStringLiteral("BOTIJAO DE GAS DE TREZE QUILOS COM VALVULA NOVA"), 12}};
    EXPECT_EQ(TotalVasilhames(itens), 15);
    // "12" finds the item by its code. "ga" ignores case and matches inside the name, so it finds
    // GARRAFA and the GAS of BOTIJAO but not ENGRADADO. An empty filter keeps all three.
    EXPECT_EQ(FiltrarVasilhames(itens, QStringLiteral("12")).size(), 1u);
    EXPECT_EQ(FiltrarVasilhames(itens, QStringLiteral("ga")).size(), 2u);
    EXPECT_EQ(FiltrarVasilhames(itens, QString()).size(), 3u);

    const int n = GerarVoucherVasilhame(banco(), itens, numerador(m));
    EXPECT_EQ(n, 1);  // the first voucher of an empty table
    const std::vector<ItemVasilhame> gravados = ItensVoucherVasilhame(banco(), n);
    ASSERT_EQ(gravados.size(), 2u);
    EXPECT_EQ(gravados[1].qtd, 12);

    // Nothing returned: refused, no number taken.
    for (ItemVasilhame& i : itens) i.qtd = 0;
    EXPECT_THROW(GerarVoucherVasilhame(banco(), itens, numerador(m)), UFuncoesProdutos::EEstoque);
    EXPECT_EQ(contar("SELECT count(*) FROM vasilhame"), 2);

    UFuncoesCaixa::EmpresaComprovante empresa{QStringLiteral("MERCADO AZUL"), QStringLiteral("RUA UM"), QStringLiteral("10"),
                                             QStringLiteral("(11) 5555-0000")};
    // The number 37 is handed in directly, so the expected print does not depend on the numbering.
    const UFuncoesCaixa::Escritas e = ComprovanteVasilhame({QStringLiteral("02 - Compacta"), 2}, empresa, 37, gravados);
    QByteArray todos;
    // The writes are joined because the bytes sent matter here, not how they are split.
    for (const QByteArray& b : e) todos += b;
    const QByteArray regra = QByteArray(48, '-') + "\r\n";
    // Lines are 48 characters wide: MERCADO AZUL has 12, so 18 spaces go on either side. The
    // credit title, its number and the column heading fill the full width and carry no line end of
    // their own. In the item lines the code and name are cut to 40 characters, which is why the
    // last item stops after "COM ", and the quantity is aligned to the right edge.
    const QByteArray esperado =
        QByteArray("\x1B\x40\x1B\x21\x01", 5) + regra + "\r\n" + "                  MERCADO AZUL                  \r\n" +
        "                   RUA UM,10                    \r\n" + "                 (11) 5555-0000                 \r\n" + regra +
        "     -------CODIGO DO CREDITO GERADO-------     " + "                       37                       " + regra +
        "Produtos-------------------------------------QTD" + regra +
        "1 - GARRAFA 600ML -                            3\r\n" +
        "12 - BOTIJAO DE GAS DE TREZE QUILOS COM  -    12\r\n" + regra + "\r\n\r\n" + QByteArray("\x1B\x6D", 2);
    EXPECT_EQ(todos, esperado) << todos.toStdString();
}

// The connection falls as the voucher's commit is answered, the server having committed it: the
// voucher is told made under its number, to be printed, instead of failed and made again under another
// number while the first stays redeemable unprinted.
TEST_F(Vasilhames, VoucherCujaRespostaDoCommitSePerdeEDadoComoFeito)
{
    TBancoDados m({QStringLiteral("qvr")}, dir_.path());
    ASSERT_TRUE(m.Conectar(nullptr));
    m.Timer()->stop();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("vasilhame_proxy"), [&](QSqlDatabase db) {
        // The number is taken over the module's own connection, which does not pass through the
        // proxy, so the commit being cut is the voucher's.
        proxy.CortarProximoCommit();
        int n = 0;
        EXPECT_NO_THROW(n = GerarVoucherVasilhame(db, {{1, QStringLiteral("GARRAFA"), 2}}, numerador(m)));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_GT(n, 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM vasilhame WHERE codigo = %1").arg(n)), 1);
    });
    // One row in the whole table shows that the voucher was not made again under a second number.
    EXPECT_EQ(contar("SELECT count(*) FROM vasilhame"), 1);
}

// Two threads act as two stations and make 15 vouchers each at the same time. A repeated number
// would shrink the merged set below 30.
TEST_F(Vasilhames, DuasEstacoesNuncaRepetemONumero)
{
    std::atomic<int> falhas{0};
    // One list per thread, so no lock is needed; they are read after both joins.
    std::vector<int> numeros[2];
    auto estacao = [&](int id) {
        const QString nome = QStringLiteral("vasilhame_estacao_%1").arg(id);
        {
            // Built inside the thread because a Qt database connection may be used only by the
            // thread that created it.
            TBancoDados m({QStringLiteral("qvr")}, dir_.path());
            if (!m.Conectar(nullptr)) {
                ++falhas;
                return;
            }
            m.Timer()->stop();
            for (int i = 0; i < 15; ++i) {
                // An exception leaving the thread function would end the whole process, so it is
                // caught and reported here.
                try {
                    numeros[id].push_back(GerarVoucherVasilhame(m.Conexao(), {{1, QStringLiteral("GARRAFA"), 1}}, numerador(m)));
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    ++falhas;
                }
            }
        }
        (void)nome;
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    std::set<int> todos(numeros[0].begin(), numeros[0].end());
    todos.insert(numeros[1].begin(), numeros[1].end());
    EXPECT_EQ(todos.size(), 30u);
    EXPECT_EQ(contar("SELECT count(DISTINCT codigo) FROM vasilhame"), 30);
}

}  // namespace

// A type that cannot be added is told as an error to the interlocutor the form handed; no row.
TEST(CadastroVasilhamesInterlocutor, ErroDaInclusaoDitoAQuemAFormaDeu)
{
    // The invalid connection makes the inclusion fail without needing a database.
    movimentos::CadastroVasilhames c(QSqlDatabase(), nullptr);
    platform::InterlocutorRoteiro quem;
    // Handed over before Incluir, so that the error goes to the scripted listener, which records
    // it.
    c.usarInterlocutor(quem);
    EXPECT_EQ(c.Incluir(), -1);
    ASSERT_EQ(quem.falas().size(), 1u);
    EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Erro);
    EXPECT_FALSE(quem.falas()[0].texto.isEmpty());
}
