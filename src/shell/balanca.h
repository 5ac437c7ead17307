#pragma once
// Scales on a serial line: the driver interface the weighing dialog talks to, the protocols of
// the supported models as data (one row per model, found by "bal" + the model's name), the
// serial driver over QSerialPort, and the weighing rules of the dialog (equal readings in a row
// make a stable weight), headless.

#include "platform/decimal.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace balanca {

// How one model speaks: the request, the frame around the weight, its digits and decimals, and
// the texts the scale sends in place of digits (unstable, negative, overload).
struct Protocolo {
    const char* nome;        // "balToledo"
    const char* pedido;      // bytes sent to ask for the weight
    char inicio;             // first byte of the answer
    char fim;                // last byte
    int digitos;
    int casas;               // decimals of the weight
    char instavel, negativo, sobrecarga;
};

const std::vector<Protocolo>& Protocolos();
// The model's protocol ("Toledo" -> balToledo); throws std::runtime_error for an unknown model.
const Protocolo& ProtocoloDoModelo(const QString& modelo);
// The weight of one answer frame (without its start and end bytes); <= 0 when the scale sent no
// valid weight.
Decimal PesoDoQuadro(const Protocolo& p, const QByteArray& conteudo);
// "COM1" is /dev/ttyS0, a path is used as given, another name is taken in /dev.
QString DispositivoDaPorta(const QString& porta);

class Driver {
public:
    virtual ~Driver() = default;
    // Throws std::runtime_error for an unknown model.
    virtual void configurar(const QString& modelo, const QString& porta, int baud, int bitsDados) = 0;
    virtual void setBaud(int baud) = 0;
    virtual void ativar() = 0;          // throws std::runtime_error
    virtual void desativar() = 0;
    virtual bool ativo() const = 0;
    // One weight within the time limit; throws std::runtime_error on a communication error.
    virtual Decimal lerPeso(int limiteMs) = 0;
};

std::unique_ptr<Driver> CriarDriverSerial();

// The weighing dialog's rules.
class Leitura {
public:
    enum class Fim { Continua, Estavel, Convertido, Cancelado };

    explicit Leitura(Driver& driver);

    QString vModelo, vPorta, vQtdMask;
    int vBaud = 9600, vData = 8, vNumeroLeituras = 5, vQtdCasasDecimais = 3;
    bool vPermitirConversao = false;
    std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    // Errors of the switching on (shown by the dialog with Erro).
    std::function<void(const QString&)> erro;

    void aoMostrar();
    Fim tick();
    bool converter();   // false (nothing happens) when conversion is not allowed
    void cancelar();

    Decimal peso;
    bool vConverterUn = false;
    bool pesoMostrado = false;
    int pTentativas = 0, pTotalTentativas = 0;
    bool verde = false;
    QString status = QStringLiteral("Leitura 1 de 5");
    QString caption() const { return QStringLiteral("Ler peso balança - [") + status + u']'; }

private:
    void ativar();
    Driver& d_;
};

}  // namespace balanca
