// The background NFC-e request: it waits for the lease a reconfiguration holds, and a component
// that cannot be configured comes back as the probe's "sem comunicação" text.
#include "support/imprime_qstring.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/estacao/sonda_nfce.h"
#include "shell/principal/tarefas/tarefas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace fiscalconfig;
using namespace shell;

TEST(Tarefas, VerificaStatusEsperaOArrendamentoEFalhaSemConfiguracao)
{
    TSondaNFCe s;
    std::atomic<bool> configurou{false};
    s.consulta = [&] {
        return VerificaStatusNFCe([&](RIDOzNFe&) {
            configurou = true;
            throw std::runtime_error("certificado não encontrado");
        });
    };
    {
        auto lease = ArrendamentoNFCe().Tomar();  // a reconfiguration in progress
        EXPECT_TRUE(s.Iniciar());
        for (int i = 0; i < 20; ++i) std::this_thread::yield();
        EXPECT_TRUE(s.EmAndamento());
        EXPECT_FALSE(configurou.load());
    }
    s.Aguardar();
    EXPECT_TRUE(configurou.load());
    EXPECT_EQ(s.Mensagem(), QStringLiteral("NFCe sem comunicação! Erro: certificado não encontrado"));
    EXPECT_TRUE(VerificaStatusNFCe(nullptr).startsWith(QStringLiteral("NFCe sem comunicação! Erro: ")));
}
