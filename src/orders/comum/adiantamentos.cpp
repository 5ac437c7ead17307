#include "orders/comum/adiantamentos.h"

#include "orders/hotel/apartamentos.h"
#include "orders/service/manutencao_os.h"
#include "orders/tables/mesas.h"

namespace orders {

QString DesfazerAdiantamento(QSqlDatabase db, int lancamento)
{
    // a movement belongs to one desk at most: the others find nothing of it
    for (const auto desfazer : {&mesas::DesfazerAdiantamento, &hotel::DesfazerAdiantamento, &servico::DesfazerAdiantamento})
        if (QString recusa = desfazer(db, lancamento); !recusa.isEmpty()) return recusa;
    return {};
}

}  // namespace orders
