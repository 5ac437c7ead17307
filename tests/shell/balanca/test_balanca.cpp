// The weighing rules through the driver interface, and the serial driver over a pseudo-terminal
// pair with the simulated scale on its master side.
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "shell/balanca.h"
#include "shell/simulador_balanca.h"
#include "shell/ui/frmlerpesobalanca.h"
#include "shell/ui/modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <optional>

namespace {

// Weights are built from text, so a value such as 1.234 does not pass through a binary
// floating-point number before it is compared.
Decimal kg(const char* t) { return Decimal::fromString(QString::fromUtf8(t)); }

// Answers from a script: a weight, or a communication error (nullopt).
class DriverRoteiro : public balanca::Driver {
public:
    // lerPeso takes entries from the front. Once the script runs out, it returns a default Decimal
    // instead of throwing, so extra ticks see a zero weight and not a communication error.
    std::deque<std::optional<Decimal>> leituras;
    // Compared with the baud in force when ativar runs, so a retry after setBaud can succeed where
    // the first attempt was refused.
    std::vector<int> baudsQueFalham;
    int baud = 0, ativacoes = 0;
    bool ligado = false;
    QString modelo;

    // The protocol lookup is made only for its exception: an unknown model throws before modelo
    // and baud are stored. The port is ignored, since no device is opened.
    void configurar(const QString& m, const QString&, int b, int) override
    {
        (void)balanca::ProtocoloDoModelo(m);
        modelo = m;
        baud = b;
    }
    void setBaud(int b) override { baud = b; }
    void ativar() override
    {
        // Counted before the loop that may throw, so refused attempts are included in the total.
        ++ativacoes;
        for (int b : baudsQueFalham)
            if (b == baud)
                throw std::runtime_error("porta recusou a velocidade " + std::to_string(b));
        ligado = true;
    }
    void desativar() override { ligado = false; }
    bool ativo() const override { return ligado; }
    Decimal lerPeso(int) override
    {
        std::optional<Decimal> r = leituras.empty() ? std::optional<Decimal>(Decimal()) : leituras.front();
        if (!leituras.empty())
            leituras.pop_front();
        // The entry has already left the queue here, so an error uses up one reading and the next
        // call moves on to the following entry.
        if (!r)
            throw std::runtime_error("sem resposta");
        return *r;
    }
};

// The returned Leitura keeps working on the caller's driver, so the driver must outlive it. The
// tests declare the driver first, and it is therefore destroyed last.
balanca::Leitura leitura(DriverRoteiro& d, int n)
{
    balanca::Leitura l(d);
    l.vModelo = QStringLiteral("Toledo");
    l.vPorta = QStringLiteral("COM1");
    l.vNumeroLeituras = n;
    // A fixed clock makes the error status, which carries the date and time, comparable as exact
    // text.
    l.relogio = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0, 5)); };
    return l;
}

// Stability takes n equal, positive readings in a row. In the first case three A's reach 3 of 5,
// the first B starts again at 1, and the fifth B, on tick 8, settles the weight. With n = 0 the
// count is already 1 at the first reading, so it never matches. A zero weight also restarts the
// count.
TEST(Balanca, SequenciasDeLeitura)
{
    using Fim = balanca::Leitura::Fim;
    const Decimal A = kg("1.250"), B = kg("0.730");
    struct Caso {
        const char* nome;
        int n;
        std::vector<std::optional<Decimal>> leituras;
        std::vector<const char*> status;   // after each tick
        // Counted from 1, so that 0 is free to mean that no tick reported a stable weight.
        int estavelNoTick;                 // 0: never
        Decimal peso;
    } casos[] = {
        {"A A A B B B B B, 5", 5, {A, A, A, B, B, B, B, B},
         {"Leitura 1 de 5", "Leitura 2 de 5", "Leitura 3 de 5", "Leitura 1 de 5", "Leitura 2 de 5", "Leitura 3 de 5",
          "Leitura 4 de 5", "Peso estabilizado com sucesso!"}, 8, B},
        {"N = 1", 1, {A}, {"Peso estabilizado com sucesso!"}, 1, A},
        {"N = 0", 0, {A, A, A, A}, {"Leitura 1 de 0", "Leitura 2 de 0", "Leitura 3 de 0", "Leitura 4 de 0"}, 0, A},
        {"zero", 3, {A, Decimal(), A, A, A},
         {"Leitura 1 de 3", "Peso menor ou igual a ZERO, coloque o produto na balança!", "Leitura 1 de 3", "Leitura 2 de 3",
          "Peso estabilizado com sucesso!"}, 5, A},
        // after an error the count starts again at 1 beside the weight still shown
        {"erro", 2, {A, std::nullopt, A},
         {"Leitura 1 de 2", "Erro de comunicação com a balança! - 17/12/2026 10:00:05", "Peso estabilizado com sucesso!"},
         3, A},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DriverRoteiro d;
        d.leituras.assign(c.leituras.begin(), c.leituras.end());
        balanca::Leitura l = leitura(d, c.n);
        // Must come before the first tick, because this is where the driver is activated.
        l.aoMostrar();
        int estavel = 0;
        // The number of ticks follows the status list, so each case needs as many readings as
        // status texts. Missing readings would arrive as zero weights.
        for (std::size_t i = 0; i < c.status.size(); ++i) {
            const Fim f = l.tick();
            EXPECT_EQ(l.status, QString::fromUtf8(c.status[i])) << i;
            EXPECT_EQ(l.caption(), QStringLiteral("Ler peso balança - [") + QString::fromUtf8(c.status[i]) + u']');
            if (f == Fim::Estavel && !estavel)
                estavel = int(i) + 1;
            if (QString::fromUtf8(c.status[i]).startsWith(QStringLiteral("Erro"))) {
                EXPECT_FALSE(d.ativo());   // switched off; the next tick switches it on
            }
        }
        EXPECT_EQ(estavel, c.estavelNoTick);
        // Checked for unstable cases too: with n = 0 the weight A is held although verde stays
        // false.
        EXPECT_EQ(l.peso, c.peso);
        EXPECT_EQ(l.verde, c.estavelNoTick != 0);
    }
}

// 4800 and 9600 are each other's fallback, while 19200 has none. When 9600 and 4800 are both
// refused, vBaud ends back at 9600 and the error is reported.
TEST(Balanca, VelocidadeAlternativaAoAtivar)
{
    struct Caso { int baud; std::vector<int> falham; int baudFinal; bool erro; } casos[] = {
        {4800, {4800}, 9600, false}, {9600, {9600}, 4800, false}, {9600, {9600, 4800}, 9600, true},
        {19200, {19200}, 19200, true}, {9600, {}, 9600, false},
    };
    for (const Caso& c : casos) {
        DriverRoteiro d;
        d.baudsQueFalham = c.falham;
        balanca::Leitura l = leitura(d, 3);
        l.vBaud = c.baud;
        QString erro;
        l.erro = [&](const QString& m) { erro = m; };
        l.aoMostrar();
        EXPECT_EQ(l.vBaud, c.baudFinal) << c.baud;
        EXPECT_EQ(!erro.isEmpty(), c.erro) << c.baud;
        if (c.erro) {
            EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro no momento de ativar a balança. \rErro: porta recusou"))) << erro.toStdString();
            // 19200 gives up after a single attempt; 9600 also tries 4800, which makes two.
            EXPECT_EQ(d.ativacoes, c.baud == 19200 ? 1 : 2);
        }
    }
}

TEST(Balanca, ModelosPortasEQuadros)
{
    EXPECT_STREQ(balanca::ProtocoloDoModelo(QStringLiteral("Toledo")).nome, "balToledo");
    EXPECT_STREQ(balanca::ProtocoloDoModelo(QStringLiteral("filizola")).nome, "balFilizola");
    EXPECT_THROW(balanca::ProtocoloDoModelo(QStringLiteral("Desconhecida")), std::runtime_error);
    // COM ports count from 1 and ttyS devices from 0, so com10 becomes /dev/ttyS9, in either
    // letter case. A full path is kept, and a bare device name gets /dev/ in front.
    struct Porta { const char* porta; const char* dispositivo; } portas[] = {
        {"COM1", "/dev/ttyS0"}, {"com10", "/dev/ttyS9"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"ttyACM1", "/dev/ttyACM1"},
    };
    for (const Porta& p : portas)
        EXPECT_EQ(balanca::DispositivoDaPorta(QString::fromUtf8(p.porta)), QString::fromUtf8(p.dispositivo));
    const balanca::Protocolo& t = balanca::ProtocoloDoModelo(QStringLiteral("Toledo"));
    // The five digits carry three implied decimals: 01234 is 1.234. Frames of letters, or with too
    // few digits, give zero instead of throwing.
    EXPECT_EQ(balanca::PesoDoQuadro(t, "01234"), kg("1.234"));
    EXPECT_EQ(balanca::PesoDoQuadro(t, "IIIII"), Decimal());
    EXPECT_EQ(balanca::PesoDoQuadro(t, "NNNNN"), Decimal());
    EXPECT_EQ(balanca::PesoDoQuadro(t, "123"), Decimal());
}

// sendEvent delivers the key before returning, so the caller can check the window's state straight
// away, and the event may live on the stack.
void tecla(QWidget& w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(Balanca, F8SoQuandoPermitidoEF9Cancela)
{
    for (bool permitir : {false, true}) {
        DriverRoteiro d;
        d.leituras = {kg("2.000"), kg("2.000")};
        TFrmLerPesoBalanca f(&d);
        f.leitura().vModelo = QStringLiteral("Toledo");
        // Five readings are asked for but only one tick is made by hand, so the weight cannot
        // settle and close the window before the key is pressed.
        f.leitura().vNumeroLeituras = 5;
        f.leitura().vPermitirConversao = permitir;
        f.show();
        f.tick();
        EXPECT_EQ(f.BTNConverter->isEnabled(), permitir);
        tecla(f, Qt::Key_F8);
        EXPECT_EQ(f.isVisible(), !permitir);
        if (permitir) {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            // Conversion replaces the 2.000 read from the scale with a quantity of 1.
            EXPECT_EQ(f.leitura().peso, Decimal::fromInt(1));
            EXPECT_TRUE(f.leitura().vConverterUn);
        } else {
            funcoes::CapturarJanela(f, QStringLiteral("balanca.png"));
            tecla(f, Qt::Key_F9);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.result(), QDialog::Rejected);
            // Cancelling discards the 2.000 already read, so the caller gets zero.
            EXPECT_EQ(f.leitura().peso, Decimal());
            EXPECT_FALSE(d.ativo());
        }
    }
}

TEST(Balanca, ModeloDesconhecidoEUmErroClaro)
{
    platform::ScriptedMessageBox caixas;
    DriverRoteiro d;
    funcoes::gExecutarModal = [](QDialog& dl) { return dl.exec(); };
    // Starts as true so that the later check proves the call itself cleared it.
    bool un = true;
    const Decimal p = funcoes::LerPesoBalanca(QStringLiteral("Xpto"), QStringLiteral("COM1"), 9600, 8, 3, un,
                                               QStringLiteral("0.000"), 3, false, &d);
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(p, Decimal());
    EXPECT_FALSE(un);
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Erro na comunicação com a balança: Modelo de balança não suportado: \"Xpto\"."));
}

TEST(Balanca, PortaSerialComBalancaSimulada)
{
    int mestre = -1, escravo = -1;
    char nome[256] = {};
    // The slave's name serves as the port. Its descriptor also stays open here, because on Linux
    // reading the master fails once no slave is open.
    ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    // Raw mode stops the terminal layer from echoing bytes back to the simulator or translating
    // them on the way.
    termios t{};
    ::tcgetattr(escravo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(escravo, TCSANOW, &t);
    {
        balanca::Simulador sim(QStringLiteral("Toledo"), mestre);
        sim.silencio();                 // first request: no answer
        sim.instavel();
        sim.enviar(kg("1.234"));
        sim.enviar(kg("1.234"));
        sim.enviar(kg("1.234"));
        funcoes::gExecutarModal = [](QDialog& d) {
            // A reading that never settles ends after 20 seconds as a rejected dialog instead of
            // hanging the run. With the dialog as its context, the timer is dropped if the dialog
            // goes first.
            QTimer::singleShot(20000, &d, &QDialog::reject);
            return d.exec();
        };
        bool un = true;
        const Decimal p = funcoes::LerPesoBalanca(QStringLiteral("Toledo"), QString::fromUtf8(nome), 9600, 8, 3, un,
                                                   QStringLiteral("0.000"), 3, true);
        funcoes::gExecutarModal = nullptr;
        EXPECT_EQ(p, kg("1.234"));
        EXPECT_FALSE(un);
        // One silent request, one unstable reading and three equal weights make at least five
        // requests.
        EXPECT_GE(sim.pedidos(), 5);
    }
    ::close(escravo);
    ::close(mestre);
}

}  // namespace
