#pragma once
// An NF-e component of the tests against the loopback authority: the test company's certificate,
// the endpoint table re-pointed to the authority, its folders in a temporary directory.

#include "fiscal/nfe/component/vira_nfe.h"
#include "support/autoridade/autoridade.h"
#include "support/imprime_qstring.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace comptest {

QString fonte(const QString &relativo);
QString pastaSchemas();
const qvrtest::TestCerts &certs();
inline const QString kCSC = QStringLiteral("CSCTESTE0123456789");

// The component's time-out in these tests (ms), and an answer of the authority held back past it.
// Every lost answer costs the time-out itself, so it is short: the time-out is one of inactivity
// (connection, handshake and each wait for the next bytes alike), and the longest silence of an
// answer the authority does not hold back (its checks and signature of one document) takes a small
// part of it even on two loaded cores. The delay stays well past it, so a lost answer is lost however
// late the time-out fires.
inline constexpr int kTempoLimite = 1000;
inline constexpr std::chrono::milliseconds kAlemDoTempoLimite{3 * kTempoLimite};

// `xmllint --noout --schema`: empty when valid, else its messages.
QString errosEsquema(const QByteArray &xml, const QString &xsd);
// `xmlsec1 --verify` of the element with the Id attribute given: empty when verified.
QString errosAssinatura(const QByteArray &xml, const QString &elementoId = QStringLiteral("infNFe"));

// Prints that it was asked to print; may throw.
class ImpressaoGravada : public TImpressaoNFe {
public:
    void ImprimirDANFE(NotaFiscal *n) override
    {
        impressas << (n ? n->NumID() : QStringLiteral("todas"));
        if (falhar)
            throw ERIDOzNFeException(QStringLiteral("impressora sem papel"));
    }
    void ImprimirDANFEPDF(NotaFiscal *) override {}
    QStringList impressas;
    bool falhar = false;
};

class Componente : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Configures a component (the journal folder shared when `pasta` is the same).
    void configurar(RIDOzNFe &c, TpcnModeloDF modelo = moNFCe);
    // Adds an NFC-e (or NF-e) of the fixtures with the given number and code.
    NotaFiscal &adicionar(RIDOzNFe &c, int numero = 1001, int codigo = 0, const QString &fixture = QString());
    QString falha(const std::function<void()> &f);

    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    std::unique_ptr<RIDOzNFe> nfe;
    QString tabela;
};

} // namespace comptest
