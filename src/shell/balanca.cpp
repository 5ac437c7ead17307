/*
 * Asks a serial scale for its weight and decides when that weight has settled. The model's name
 * picks a row of the protocol table; DriverSerial sends that row's request, cuts the answer out of
 * the received bytes and has PesoDoQuadro turn it into a Decimal. Leitura compares the readings
 * from one tick to the next. The driver has to be configured, then opened, then read, and
 * aoMostrar does the first two. Driver failures travel as exceptions, which Leitura turns into the
 * erro callback when switching on and into status text while ticking.
 */
#include "shell/balanca.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QRegularExpression>

namespace balanca {

// STX/ETX framed five-digit weights; the scale sends a row of one letter when it has no weight.
const std::vector<Protocolo>& Protocolos()
{
    // Built once and never changed, so references and pointers to its rows stay valid until the
    // program ends; DriverSerial keeps one.
    static const std::vector<Protocolo> p = {
        {"balToledo", "\x05", '\x02', '\x03', 5, 3, 'I', 'N', 'S'},
        {"balFilizola", "\x05", '\x02', '\x03', 5, 3, 'I', 'N', 'S'},
        {"balUrano", "\x05", '\x02', '\x03', 6, 3, 'I', 'N', 'S'},
    };
    return p;
}

const Protocolo& ProtocoloDoModelo(const QString& modelo)
{
    const QString nome = QStringLiteral("bal") + modelo.trimmed();
    for (const Protocolo& p : Protocolos())
        if (nome.compare(QLatin1String(p.nome), Qt::CaseInsensitive) == 0)
            return p;
    throw std::runtime_error(QStringLiteral("Modelo de balança não suportado: \"%1\".").arg(modelo).toStdString());
}

Decimal PesoDoQuadro(const Protocolo& p, const QByteArray& conteudo)
{
    const QByteArray t = conteudo.trimmed();
    // The length must match exactly: with digitos 5, "1250" gives zero and "01250" goes on to be
    // read.
    if (t.size() != p.digitos)
        return Decimal();
    int64_t v = 0;
    for (char ch : t) {
        if (ch < '0' || ch > '9')
            return Decimal();   // unstable, negative or overload: no valid weight
        v = v * 10 + (ch - '0');
    }
    // The digits carry casas decimals and the raw value kScale of them, so one factor of 10 is
    // added for each place between: "01250" with casas 3 becomes 1.250.
    int64_t escala = 1;
    for (int i = p.casas; i < Decimal::kScale; ++i)
        escala *= 10;
    return Decimal::fromRaw(v * escala);
}

QString DispositivoDaPorta(const QString& porta)
{
    const QString p = porta.trimmed();
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(p);
    // COM ports count from 1 and ttyS from 0, so COM3 is /dev/ttyS2. COM0 fails this test and
    // falls through to /dev/COM0.
    if (m.hasMatch() && m.captured(1).toInt() > 0)
        return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
    if (p.startsWith(u'/'))
        return p;
    return QStringLiteral("/dev/") + p;
}

namespace {

class DriverSerial : public Driver {
public:
    void configurar(const QString& modelo, const QString& porta, int baud, int bitsDados) override
    {
        protocolo_ = &ProtocoloDoModelo(modelo);
        porta_.setPortName(DispositivoDaPorta(porta));
        baud_ = baud;
        bits_ = bitsDados;
    }
    // Only stored: an open port keeps its rate until the next ativar.
    void setBaud(int baud) override { baud_ = baud; }
    void ativar() override
    {
        if (!protocolo_)
            throw std::runtime_error("Modelo de balança não informado.");
        if (porta_.isOpen())
            porta_.close();
        if (!porta_.open(QIODevice::ReadWrite))
            throw std::runtime_error((porta_.portName() + QStringLiteral(": ") + porta_.errorString()).toStdString());
        if (!porta_.setBaudRate(baud_) || !porta_.setDataBits(QSerialPort::DataBits(bits_))
            || !porta_.setParity(QSerialPort::NoParity) || !porta_.setStopBits(QSerialPort::OneStop)
            || !porta_.setFlowControl(QSerialPort::NoFlowControl)) {
            // Taken before the close, which clears the port's error text.
            const QString e = porta_.errorString();
            porta_.close();
            throw std::runtime_error((porta_.portName() + QStringLiteral(": ") + e).toStdString());
        }
    }
    void desativar() override
    {
        if (porta_.isOpen())
            porta_.close();
    }
    bool ativo() const override { return porta_.isOpen(); }
    Decimal lerPeso(int limiteMs) override
    {
        if (!porta_.isOpen())
            throw std::runtime_error("A porta da balança está fechada.");
        // Bytes left from an earlier answer would otherwise be taken as the reply to this request.
        porta_.clear();
        porta_.readAll();
        porta_.write(protocolo_->pedido);
        // One time limit covers both sending and receiving: if the write takes 100 of 500 ms, 400
        // remain for the answer.
        QDeadlineTimer prazo(limiteMs);
        porta_.waitForBytesWritten(int(qMax<qint64>(1, prazo.remainingTime())));
        QByteArray recebido;
        while (!prazo.hasExpired()) {
            if (porta_.bytesAvailable() == 0 && !porta_.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
                break;
            recebido += porta_.readAll();
            // An answer may arrive in pieces, so the search runs over all that has come so far. It
            // takes the last end byte and the nearest start byte before it, the newest whole
            // frame.
            const qsizetype fim = recebido.lastIndexOf(protocolo_->fim);
            const qsizetype ini = fim > 0 ? recebido.lastIndexOf(protocolo_->inicio, fim) : -1;
            if (ini >= 0)
                return PesoDoQuadro(*protocolo_, recebido.mid(ini + 1, fim - ini - 1));
        }
        throw std::runtime_error("A balança não respondeu.");
    }

private:
    QSerialPort porta_;
    const Protocolo* protocolo_ = nullptr;
    int baud_ = 9600, bits_ = 8;
};

}  // namespace

std::unique_ptr<Driver> CriarDriverSerial() { return std::make_unique<DriverSerial>(); }

// The driver is held by reference, not owned, and must outlive this object.
Leitura::Leitura(Driver& driver) : d_(driver) {}

void Leitura::aoMostrar()
{
    vConverterUn = false;
    pTotalTentativas = vNumeroLeituras;
    if (d_.ativo())
        d_.desativar();
    d_.configurar(vModelo, vPorta, vBaud, vData);
    ativar();
}

void Leitura::ativar()
{
    try {
        d_.ativar();
        return;
    } catch (const std::exception& e) {
        QString mensagem = QString::fromUtf8(e.what());
        // Only these two rates have an alternative. vBaud changes only if the other one opens;
        // otherwise the driver gets vBaud back and the second error is the one reported.
        if (vBaud == 4800 || vBaud == 9600) {
            const int outra = vBaud == 4800 ? 9600 : 4800;
            d_.setBaud(outra);
            try {
                d_.ativar();
                vBaud = outra;
                return;
            } catch (const std::exception& e2) {
                mensagem = QString::fromUtf8(e2.what());
                d_.setBaud(vBaud);
            }
        }
        if (erro)
            erro(QStringLiteral("Erro no momento de ativar a balança. \rErro: ") + mensagem);
    }
}

Leitura::Fim Leitura::tick()
{
    try {
        if (!d_.ativo())
            d_.ativar();
        const Decimal lido = d_.lerPeso(500);
        if (lido > Decimal()) {
            // A different weight starts the count again at 1. With a total of 5, four readings of
            // 1.250 and then 1.255 need four more of 1.255.
            if (!pesoMostrado || lido != peso) {
                peso = lido;
                pTentativas = 1;
                verde = false;
            } else {
                ++pTentativas;
            }
            status = QStringLiteral("Leitura %1 de %2").arg(pTentativas).arg(pTotalTentativas);
        } else {
            peso = lido;
            pTentativas = 1;
            status = QStringLiteral("Peso menor ou igual a ZERO, coloque o produto na balança!");
        }
        pesoMostrado = true;
        if (pTentativas == pTotalTentativas && peso > Decimal()) {
            verde = true;
            status = QStringLiteral("Peso estabilizado com sucesso!");
            return Fim::Estavel;
        }
    } catch (const std::exception&) {
        // Closing the port makes the next tick open it again. The last weight is kept, so an equal
        // reading after the break counts as 2.
        pTentativas = 1;
        verde = false;
        status = QStringLiteral("Erro de comunicação com a balança! - ") + relogio().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        d_.desativar();
    }
    return Fim::Continua;
}

bool Leitura::converter()
{
    if (!vPermitirConversao)
        return false;
    // One unit stands in for the weight. Ticks must stop after this or cancelar, since tick
    // reopens a closed port and overwrites peso.
    d_.desativar();
    peso = Decimal::fromInt(1);
    vConverterUn = true;
    return true;
}

void Leitura::cancelar()
{
    d_.desativar();
    peso = Decimal();
    vConverterUn = false;
}

}  // namespace balanca
