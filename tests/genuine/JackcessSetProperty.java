// Sets a property of a column through Jackcess, as Access does when a user
// gives the column a validation rule, say. Test-only.
//
// Usage: java -cp jackcess.jar:... JackcessSetProperty FILE TABLE COLUMN NAME VALUE
import com.healthmarketscience.jackcess.*;
import java.io.File;

public class JackcessSetProperty {
  public static void main(String[] args) throws Exception {
    try (Database db = new DatabaseBuilder(new File(args[0])).setReadOnly(false).open()) {
      PropertyMap properties = db.getTable(args[1]).getColumn(args[2]).getProperties();
      properties.put(args[3], DataType.TEXT, args[4]);
      properties.save();
    }
  }
}
